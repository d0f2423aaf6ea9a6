# Which source files reach a standard header through their own includes
# (scripts/check-compiles). Reads "FILE:#include ..." lines as grep -H prints
# them, and one "FILE:" line for every file there is; prints each source file
# (.cpp, .cc) whose includes, followed through the project's own headers,
# reach <want> (awk -v want=NAME). A quoted include is looked for beside the
# file that names it, then under src/, then under tests/, as the compiler's
# search finds it; one found nowhere is not followed.
function norm(p,   n, parts, out, i, k) {
  n = split(p, parts, "/"); k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "." || parts[i] == "") continue
    if (parts[i] == ".." && k > 0) { k--; continue }
    out[++k] = parts[i]
  }
  p = ""
  for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
  return p
}
function reaches(f,   i, r) {
  if (f in memo) return memo[f]
  memo[f] = 0
  if (direct[f]) return memo[f] = 1
  for (i = 1; i <= nincl[f]; i++) {
    r = resolve(f, incl[f, i])
    if (r != "" && reaches(r)) return memo[f] = 1
  }
  return 0
}
function resolve(f, name,   dir, c) {
  dir = f; sub(/\/[^\/]*$/, "", dir)
  c = norm(dir "/" name); if (c in known) return c
  c = norm("src/" name); if (c in known) return c
  c = norm("tests/" name); if (c in known) return c
  return ""
}
{
  colon = index($0, ":"); f = substr($0, 1, colon - 1); line = substr($0, colon + 1)
  known[f] = 1
  if (line ~ "^#include <" want ">") direct[f] = 1
  else if (line ~ /^#include "/) {
    name = line; sub(/^#include "/, "", name); sub(/".*$/, "", name)
    incl[f, ++nincl[f]] = name
  }
}
END { for (f in known) if (f ~ /\.(cpp|cc)$/ && reaches(f)) print f }
