// What the back end's own tests need of the page's event entry point.
#pragma once

#include "platform/web/WebControls.h"

// The page's entry point for its events, as korvella.js calls it.
extern "C" void korvella_event(int handle, int what, int arg);

namespace korvella::platform::web::testing {

// Every call the page could say is due (after a frame, after a timer): the ids this run can
// have given.
inline void RunEveryDueCall() {
    constexpr int kIdsToTry = 256;
    for (int id = 1; id <= kIdsToTry; ++id) korvella_event(0, static_cast<int>(TEvent::Posted), id);
}

}  // namespace korvella::platform::web::testing
