// Qt Test's form of the shared sentence check: fails the test with the reason.
#pragma once

#include <QString>
#include <QTest>

#include <string>

#include "support/SentenceCheck.h"

// A macro, as QVERIFY2 is: it must return from the test function that fails.
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define KORVELLA_VERIFY_SENTENCE(text, count)                                         \
    do {                                                                              \
        const std::string sentenceFault_ =                                            \
            ::korvella::testing::SentenceFault(QString(text).toStdString(), (count)); \
        QVERIFY2(sentenceFault_.empty(), sentenceFault_.c_str());                     \
    } while (false)
