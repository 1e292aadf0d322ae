-- Neovim's :tag, headless: for each name in $NAMES (space separated) jumps with the tags file
-- $TAGS and writes "name file:line" per name to $OUT ("name ERROR ..." when the jump fails).
vim.o.tags = os.getenv('TAGS')
local lines = {}
for name in string.gmatch(os.getenv('NAMES'), '%S+') do
  local ok, err = pcall(vim.cmd, 'tag ' .. name)
  if ok then
    table.insert(lines, name .. ' ' .. vim.fn.expand('%:t') .. ':' .. vim.fn.line('.'))
  else
    table.insert(lines, name .. ' ERROR ' .. tostring(err))
  end
end
vim.fn.writefile(lines, os.getenv('OUT'))
vim.cmd('qa!')
