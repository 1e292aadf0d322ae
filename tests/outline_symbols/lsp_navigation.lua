-- Neovim's own LSP client, headless, in the folder $SOURCE lies in: for each "LINE:COLUMN"
-- (1-based line, 0-based column) in $JUMPS runs vim.lsp.buf.definition() there and records
-- where the cursor lands; then shows the hover at $HOVER and records the floating window's
-- lines; then asks for the folding ranges with a raw request (0.7 has no folding client).
-- Writes one JSON object to $OUT ("ERROR ..." when anything fails).
local out = os.getenv('OUT')
local function write(text)
  local file = assert(io.open(out, 'w'))
  file:write(text)
  file:close()
end

local function position(spec)
  local line, column = string.match(spec, '(%d+):(%d+)')
  return tonumber(line), tonumber(column)
end

local ok, err = pcall(function()
  local source = os.getenv('SOURCE')
  vim.cmd('edit ' .. vim.fn.fnameescape(source))
  local buf = vim.api.nvim_get_current_buf()
  local attached = false
  local id = vim.lsp.start_client({
    name = 'fboutline',
    cmd = { os.getenv('FBOUTLINE'), '--lsp' },
    root_dir = vim.fn.fnamemodify(source, ':p:h'),
    on_attach = function() attached = true end,
  })
  assert(id, 'the server did not start')
  assert(vim.lsp.buf_attach_client(buf, id), 'the buffer was not attached')
  assert(vim.wait(10000, function() return attached end, 10), 'no reply to initialize')
  local result = { jumps = {}, hover = {}, folds = {} }

  for spec in string.gmatch(os.getenv('JUMPS'), '%S+') do
    vim.api.nvim_set_current_buf(buf)
    local line, column = position(spec)
    vim.api.nvim_win_set_cursor(0, { line, column })
    vim.lsp.buf.definition()
    local moved = vim.wait(5000, function()
      return vim.api.nvim_get_current_buf() ~= buf or vim.fn.line('.') ~= line
    end, 10)
    table.insert(result.jumps, moved and (vim.fn.expand('%:t') .. ':' .. vim.fn.line('.'))
      or 'stayed')
  end

  vim.api.nvim_set_current_buf(buf)
  local line, column = position(os.getenv('HOVER'))
  vim.api.nvim_win_set_cursor(0, { line, column })
  vim.lsp.buf.hover()
  local float
  vim.wait(5000, function()
    for _, win in ipairs(vim.api.nvim_list_wins()) do
      if vim.api.nvim_win_get_config(win).relative ~= '' then float = win end
    end
    return float ~= nil
  end, 10)
  assert(float, 'no hover window')
  result.hover = vim.api.nvim_buf_get_lines(vim.api.nvim_win_get_buf(float), 0, -1, false)

  local replies, message = vim.lsp.buf_request_sync(buf, 'textDocument/foldingRange',
    { textDocument = vim.lsp.util.make_text_document_params(buf) }, 10000)
  assert(replies, message or 'no reply')
  result.folds = replies[id].result
  write(vim.fn.json_encode(result))
  vim.lsp.stop_client(id)
  vim.wait(2000, function() return vim.lsp.client_is_stopped(id) end, 10)
end)
if not ok then
  write('ERROR ' .. tostring(err))
end
vim.cmd('qa!')
