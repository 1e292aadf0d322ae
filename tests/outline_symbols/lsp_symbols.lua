-- Neovim's own LSP client, headless: starts `fboutline --lsp`, opens $SOURCE, asks for its
-- document symbols and writes the result as JSON to $OUT ("ERROR ..." when anything fails).
local out = os.getenv('OUT')
local function write(text)
  local file = assert(io.open(out, 'w'))
  file:write(text)
  file:close()
end

local ok, err = pcall(function()
  vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('SOURCE')))
  local buf = vim.api.nvim_get_current_buf()
  local attached = false
  local id = vim.lsp.start_client({
    name = 'fboutline',
    cmd = { os.getenv('FBOUTLINE'), '--lsp' },
    root_dir = vim.fn.fnamemodify(os.getenv('SOURCE'), ':p:h'),
    on_attach = function() attached = true end,
  })
  assert(id, 'the server did not start')
  assert(vim.lsp.buf_attach_client(buf, id), 'the buffer was not attached')
  assert(vim.wait(10000, function() return attached end, 10), 'no reply to initialize')
  local params = { textDocument = vim.lsp.util.make_text_document_params(buf) }
  local replies, message =
    vim.lsp.buf_request_sync(buf, 'textDocument/documentSymbol', params, 10000)
  assert(replies, message or 'no reply')
  local reply = replies[id]
  assert(reply and reply.result, 'no result: ' .. vim.inspect(reply))
  write(vim.fn.json_encode(reply.result))
  vim.lsp.stop_client(id)
  vim.wait(2000, function() return vim.lsp.client_is_stopped(id) end, 10)
end)
if not ok then
  write('ERROR ' .. tostring(err))
end
vim.cmd('qa!')
