#!/usr/bin/env bash
# What the per-folder include roots cannot refuse on their own: a project
# include that names "..", one in angle brackets (it would be looked up in the
# system's directories first), a simulator that uses more of the core than
# the port interface, Qt outside the window front-end, and system file calls
# outside the two folders that wrap them (base/FileSystem and platform/), and
# the Win32 API outside platform/, base/windows/ and win32/ (the native window).
set -uo pipefail
top=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$top"
status=0
refuse() { echo "$1:"; echo "$2" | sed 's/^/  /'; status=1; }
sources() { grep -rn --include='*.h' --include='*.cpp' "$@"; }

folders="$( (ls src; echo support) | tr '\n' '|' | sed 's/|$//')"

found=$(sources -E '^\s*#\s*include\s*"[^"]*\.\.' src tests bench)
[ -z "$found" ] || refuse "an include that names .." "$found"

found=$(sources -E "^\s*#\s*include\s*<($folders)/" src tests bench)
[ -z "$found" ] || refuse "a project include in angle brackets" "$found"

found=$(sources -E '^\s*#\s*include\s*[<"]' src/sim | grep -vE '#\s*include\s*(<[^/>]+>|"sim/|"base/PortIo\.h")')
[ -z "$found" ] || refuse "the simulator includes more than the port interface" "$found"

found=$(grep -rln --include='*.h' --include='*.cpp' '#include <Q' src | grep -v '^src/gui/')
[ -z "$found" ] || refuse "Qt outside src/gui" "$found"

found=$(grep -rlniE --include='*.h' --include='*.cpp' '#\s*include\s*<windows\.h>' src | grep -vE '^src/(platform|base/windows|win32)/')
[ -z "$found" ] || refuse "the Win32 API outside src/platform, src/base/windows and src/win32" "$found"

posixHeaders='#\s*include\s*<(unistd|fcntl|sys/stat)\.h>'
posixCalls='(^|[^A-Za-z0-9_.>])(::)?(stat|fstat|lstat|fileno|open|openat|rename|unlink|fsync|mkstemp|link|readlink|access|getuid|fcntl)\s*\('
# std::filesystem is the standard library's own, the same on every system.
found=$(sources -E '.' src --exclude-dir=base --exclude-dir=platform --exclude-dir=gui |
        grep -vE '^[^:]+:[0-9]+:\s*//' | sed -E 's/std::filesystem::[a-z_]+//g' | grep -E "$posixHeaders|$posixCalls")
[ -z "$found" ] || refuse "a system file call outside src/base and src/platform" "$found"

[ $status -eq 0 ] && echo "layer rules hold"
exit $status
