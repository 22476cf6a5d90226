#!/bin/sh
# A stand-in for one of the suite's programs, which are not part of this
# repository: it shows that the launcher started it and which date it got.
echo
echo "@NAME@ started (a stand-in for the suite's @NAME@ program)."
echo "TALLYBOOK_DATE=${TALLYBOOK_DATE:-(not set)}"
echo "Press Enter to end."
read -r _ || true
