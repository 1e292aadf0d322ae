" Vim's :tag, silent mode (vim -Es): for each name in $NAMES (space separated) jumps with the
" 'tags' and 'tagcase' the command line set and writes "name file:line" per name to $OUT
" ("name ERROR ..." when the jump fails).
let s:lines = []
for s:name in split($NAMES)
  try
    execute 'tag ' . s:name
    call add(s:lines, s:name . ' ' . expand('%:t') . ':' . line('.'))
  catch
    call add(s:lines, s:name . ' ERROR ' . v:exception)
  endtry
endfor
call writefile(s:lines, $OUT)
qall!
