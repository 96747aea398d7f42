#!/usr/bin/env bash
# Runs the set-up script against stand-ins for sudo, apt-get, dpkg-query, id, locale and localedef
# (first on PATH), without a controlling terminal, and checks what it does and says.
# usage: deps_test.sh PATH/TO/deps.sh
set -euo pipefail
deps=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bin=$tmp/bin
state=$tmp/state
mkdir "$bin" "$state"
failures=0
fail() { echo "FAIL: $case_name: $*" >&2; failures=$((failures + 1)); }

# Every stand-in notes its call in $state/log; the case sets the rest of $state.
cat >"$bin/id" <<EOF
#!/bin/bash
[ "\$1" = -u ] && { cat "$state/uid"; exit 0; }
exec /usr/bin/id "\$@"
EOF
# Like the real sudo: it wants a password unless told otherwise, reads it from the terminal, and
# gives the command a reset environment.
cat >"$bin/sudo" <<EOF
#!/bin/bash
echo "sudo \$*" >>"$state/log"
if [ ! -f "$state/sudo_nopasswd" ]; then
    [ "\$1" = -n ] && { echo "sudo: a password is required" >&2; exit 1; }
    { : </dev/tty; } 2>/dev/null || { echo "sudo: a terminal is required to read the password" >&2; exit 1; }
    echo "sudo: the test cannot type a password" >&2; exit 1
fi
case "\$1" in -n) shift ;; -v) exit 0 ;; esac
exec /usr/bin/env -i PATH="\$PATH" "\$@"
EOF
cat >"$bin/apt-get" <<EOF
#!/bin/bash
echo "apt-get DEBIAN_FRONTEND=\${DEBIAN_FRONTEND-unset} \$*" >>"$state/log"
exit \$(cat "$state/apt_status")
EOF
# Reports as missing the packages named in \$state/missing ("ALL" for every package).
cat >"$bin/dpkg-query" <<EOF
#!/bin/bash
package=\${!#}
if grep -qx -e "\$package" -e ALL "$state/missing"; then exit 1; fi
printf 'install ok installed'
EOF
cat >"$bin/locale" <<EOF
#!/bin/bash
[ "\$1" = -a ] && exec bash "$state/locale_a"
exec /usr/bin/locale "\$@"
EOF
# With status 1 (warnings), localedef still writes the locale; \$state/locale_a lists what is there.
cat >"$bin/localedef" <<EOF
#!/bin/bash
echo "localedef DEBIAN_FRONTEND=\${DEBIAN_FRONTEND-unset} \$*" >>"$state/log"
status=\$(cat "$state/localedef_status")
name=\${!#}
codeset=\$(printf '%s' "\${name#*.}" | tr 'A-Z' 'a-z' | tr -cd 'a-z0-9')
[ "\$status" -eq 1 ] && echo "echo \${name%%.*}.\$codeset" >>"$state/locale_a"
exit \$status
EOF
chmod +x "$bin"/*

# setup CASE_NAME UID NOPASSWD(yes/no) MISSING APT_STATUS LOCALEDEF_STATUS LOCALE_A_SCRIPT
setup() {
    case_name=$1
    rm -f "$state"/*
    echo "$2" >"$state/uid"
    [ "$3" = yes ] && touch "$state/sudo_nopasswd"
    printf '%s\n' $4 >"$state/missing"
    echo "$5" >"$state/apt_status"
    echo "$6" >"$state/localedef_status"
    printf '%s\n' "$7" >"$state/locale_a"
    touch "$state/log"
}
# run MODE: deps.sh in a session of its own, so without a controlling terminal, and no stdin.
run() {
    set +e
    PATH=$bin:$PATH setsid -w bash "$deps" "$1" </dev/null >"$state/out" 2>&1
    status=$?
    set -e
}
says() { grep -qi -- "$1" "$state/out" || fail "does not say \"$1\": $(cat "$state/out")"; }
never_says() { ! grep -qi -- "$1" "$state/out" || fail "says \"$1\": $(cat "$state/out")"; }
exits() { [ "$status" -eq "$1" ] || fail "exit status $status, not $1: $(cat "$state/out")"; }

# sudo wants a password and there is no terminal: say so, don't blame the network, don't try apt.
setup "sudo needs a password" 1000 no "file" 0 0 'echo C'
run build
exits 1
says "sudo needs a password"
says "no terminal"
never_says "network"
! grep -q '^apt-get' "$state/log" || fail "ran apt-get: $(cat "$state/log")"

# Through passwordless sudo, apt-get still gets the non-interactive frontend; the build set-up
# installs what the README's package recipe needs.
setup "passwordless sudo" 1000 yes "ALL" 0 0 'echo C'
run build
exits 0
grep -q '^apt-get DEBIAN_FRONTEND=noninteractive update' "$state/log" \
    || fail "apt-get update without DEBIAN_FRONTEND=noninteractive: $(cat "$state/log")"
install_line=$(grep '^apt-get .* install' "$state/log" || true)
case "$install_line" in
    "apt-get DEBIAN_FRONTEND=noninteractive install"*) ;;
    *) fail "apt-get install without DEBIAN_FRONTEND=noninteractive: $(cat "$state/log")" ;;
esac
for package in dpkg-dev file qt6-base-dev; do
    [[ " $install_line " == *" $package "* ]] || fail "the build set-up does not install $package: $install_line"
done

# As root, when apt-get fails, the network and sources are the likely cause.
setup "apt-get fails" 0 no "file" 100 0 'echo C'
run build
exits 1
says "could not install: file"
says "check the network"
never_says "sudo"

# Which locales the test set-up generates, and how: with none present, each entry of its list.
setup "no locales" 0 no "" 0 0 'printf "C\nC.utf8\nPOSIX\n"'
run test
exits 0
generated=$(sed -n 's/^localedef DEBIAN_FRONTEND=[^ ]* //p' "$state/log")
echo "$generated" | grep -qx -- '-i en_US -f UTF-8 en_US.UTF-8' || fail "en_US.UTF-8 not generated: $generated"
echo "$generated" | grep -qx -- '-i ru_RU -f UTF-8 ru_RU.UTF-8' || fail "ru_RU.UTF-8 not generated: $generated"
echo "$generated" | grep -vqx -- '-i \([^ ]*\) -f \([^ ]*\) \1\.\2' && fail "a malformed localedef call: $generated"
wanted_locales=$(echo "$generated" | awk '{print $5}')

# Against what this machine's glibc lists (its own spelling of the names), with a long tail that
# makes a reader that stops early cut locale -a off: nothing that glibc can load is made again.
listing="/usr/bin/locale -a; for i in \$(seq 200000); do echo filler_\$i; done"
setup "locales present" 0 no "" 0 0 "$listing"
run test
exits 0
for loc in $wanted_locales; do
    if [ -n "$(LC_ALL=$loc /usr/bin/locale 2>&1 >/dev/null)" ]; then
        echo "note: this machine lacks the $loc locale; not checked against glibc"
    elif grep -q " $loc\$" "$state/log"; then
        fail "$loc is generated again though glibc has it: $(grep localedef "$state/log")"
    fi
done

# localedef fails: stop and say which locale.
setup "localedef fails" 0 no "" 0 4 'echo C'
run test
exits 1
says "could not generate the en_US.UTF-8 locale"

# localedef warns (status 1) but writes the locale: carry on.
setup "localedef warns" 0 no "" 0 1 'echo C'
run test
exits 0
never_says "could not generate"

echo "$failures failed"
[ "$failures" -eq 0 ]
