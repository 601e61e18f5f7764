-- Formats the current buffer through declank-lsp with Neovim's own LSP client, then writes it.
-- DECLANK_LSP: the server; DECLANK_MODE: "whole" (document formatting), "range" (lines
-- DECLANK_FIRST to DECLANK_LAST, 1-based), "edit" (edits after non-ASCII characters first, whose
-- text is written to DECLANK_BEFORE before it is formatted) or "type" (a second line typed and ended
-- with a line break, the text then written to DECLANK_BEFORE, and the server asked to format on that
-- break, as a client that formats on type asks).
local function fail(message)
  error(message, 0)
end

local function run()
  local bufnr = vim.api.nvim_get_current_buf()
  local client_id = vim.lsp.start_client({
    name = 'declank',
    cmd = { os.getenv('DECLANK_LSP') },
    root_dir = vim.fn.expand('%:p:h'),
  })
  if not client_id then fail('the server did not start') end
  vim.lsp.buf_attach_client(bufnr, client_id)
  local client = vim.lsp.get_client_by_id(client_id)
  if not vim.wait(20000, function() return client.initialized end, 10) then fail('no answer to initialize') end

  local mode = os.getenv('DECLANK_MODE')
  if mode == 'edit' then
    -- The first line holds non-ASCII characters before "0x41": the incremental change that reaches the
    -- server counts UTF-16 units past them.
    local first = vim.api.nvim_buf_get_lines(bufnr, 0, 1, true)[1]
    local _, after = string.find(first, '0x41', 1, true)
    if not after then fail('the first line has no 0x41') end
    vim.api.nvim_buf_set_text(bufnr, 0, after, 0, after, { ',0x42' })
    vim.api.nvim_buf_set_lines(bufnr, 1, 1, true, { 'NOP' })
    vim.cmd('write! ' .. vim.fn.fnameescape(os.getenv('DECLANK_BEFORE')))
  end

  if mode == 'type' then
    vim.bo.formatoptions = '' -- no comment leader carried onto the typed line
    vim.api.nvim_feedkeys('1Gold a,0x41\r', 'xn', false)
    vim.cmd('write! ' .. vim.fn.fnameescape(os.getenv('DECLANK_BEFORE')))
    local params = vim.lsp.util.make_position_params(0, 'utf-16')
    params.ch = '\n'
    params.options = { tabSize = 8, insertSpaces = true }
    local replies = vim.lsp.buf_request_sync(bufnr, 'textDocument/onTypeFormatting', params, 20000)
    local reply = replies and replies[client_id]
    if not reply then fail('no answer to onTypeFormatting') end
    if reply.err then fail(reply.err.message) end
    vim.lsp.util.apply_text_edits(reply.result, bufnr, 'utf-16')
  elseif mode == 'range' then
    local done = false
    local apply = vim.lsp.handlers['textDocument/rangeFormatting']
    vim.lsp.handlers['textDocument/rangeFormatting'] = function(err, result, ctx, config)
      if err then fail(err.message) end
      apply(err, result, ctx, config)
      done = true
    end
    local first, last = tonumber(os.getenv('DECLANK_FIRST')), tonumber(os.getenv('DECLANK_LAST'))
    local last_line = vim.api.nvim_buf_get_lines(bufnr, last - 1, last, true)[1]
    vim.lsp.buf.range_formatting({}, { first, 0 }, { last, math.max(#last_line - 1, 0) })
    if not vim.wait(20000, function() return done end, 10) then fail('no answer to rangeFormatting') end
  else
    vim.lsp.buf.formatting_sync({}, 20000)
  end

  vim.cmd('write')
  vim.lsp.stop_client(client_id)
  vim.cmd('qall!')
end

-- Any failure ends Neovim with a status; a headless Neovim would otherwise wait for commands.
local ok, message = pcall(run)
if not ok then
  io.stderr:write('neovim-format: ' .. tostring(message) .. '\n')
  vim.cmd('cquit 2')
end
