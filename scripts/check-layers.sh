#!/usr/bin/env bash
# What the per-folder include roots cannot refuse on their own: a relative
# include that climbs out of its folder, a simulator that uses more of the
# core than the port interface, and Qt outside the window front-end.
set -uo pipefail
top=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$top"
status=0
refuse() { echo "$1:"; echo "$2" | sed 's/^/  /'; status=1; }

found=$(grep -rn --include='*.h' --include='*.cpp' '#include "\.\./' src tests bench)
[ -z "$found" ] || refuse "relative include out of its folder" "$found"

found=$(grep -rn --include='*.h' --include='*.cpp' '#include "' src/sim | grep -v '#include "sim/' | grep -v '#include "base/PortIo.h"')
[ -z "$found" ] || refuse "the simulator includes more than the port interface" "$found"

found=$(grep -rln --include='*.h' --include='*.cpp' '#include <Q' src | grep -v '^src/gui/')
[ -z "$found" ] || refuse "Qt outside src/gui" "$found"

[ $status -eq 0 ] && echo "layer rules hold"
exit $status
