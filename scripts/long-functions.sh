#!/bin/sh
# Lists the C++ functions of the tree longer than N lines (default 120), longest first, as
# "lines<TAB>file:first line<TAB>name". Generated sources (build trees, folders named
# generated*) are left out. Needs Universal Ctags.
# Usage: scripts/long-functions.sh [N]
limit=${1:-120}
cd "$(dirname "$0")/.." || exit 1
git ls-files '*.cpp' '*.h' | grep -v '/generated' |
  xargs ctags -x --_xformat='%F	%n	%{end}	%N' --kinds-c++=f --fields=+ne --language-force=C++ |
  awk -F'\t' -v limit="$limit" '$3 != "" && $3 - $2 + 1 > limit { print $3 - $2 + 1 "\t" $1 ":" $2 "\t" $4 }' |
  sort -rn
