-- Wireshark dissector for the Dunmere adapter protocol: UDP port 13579, requests to 224.0.0.1.
-- Load it with `wireshark -X lua_script:dunmere.lua` (or copy it into the personal plugins
-- folder). docs/protocol.md describes every field named here.

local proto = Proto("dunmere", "Dunmere adapter protocol")

local opcode_names = {
  [1] = "Search request", [2] = "Search reply",
  [3] = "Device request", [4] = "Device reply",
  [5] = "Address request", [6] = "Address reply",
}
local subcommand_names = {
  [1] = "Static address", [2] = "DHCP", [3] = "Share list", [4] = "Login",
}

local f = {
  opcode = ProtoField.uint8("dunmere.opcode", "Opcode", base.DEC, opcode_names),
  kind = ProtoField.string("dunmere.kind", "Packet"),
  client_tag = ProtoField.bytes("dunmere.client_tag", "Client tag"),
  client_random = ProtoField.bytes("dunmere.client_tag.random", "Random bytes"),
  client_host = ProtoField.ipv4("dunmere.client_tag.host", "Client address"),
  device_tag = ProtoField.bytes("dunmere.device_tag", "Device tag"),
  device_identity = ProtoField.bytes("dunmere.device_tag.identity", "Identity bytes", base.COLON),
  device_address = ProtoField.ipv4("dunmere.device_tag.address", "Adapter address"),
  subcommand = ProtoField.uint8("dunmere.subcommand", "Sub-command", base.DEC, subcommand_names),
  dhcp_flag = ProtoField.string("dunmere.dhcp_flag", "DHCP flag"),
  reserved = ProtoField.bytes("dunmere.reserved", "Reserved (zero in requests)"),
  netmask = ProtoField.string("dunmere.netmask", "Netmask"),
  gateway = ProtoField.string("dunmere.gateway", "Gateway"),
  name_length = ProtoField.uint32("dunmere.name_length", "Name length"),
  name = ProtoField.string("dunmere.name", "Adapter name"),
  data_length = ProtoField.uint32("dunmere.data_length", "Data length"),
  user = ProtoField.string("dunmere.user", "User name"),
  separator = ProtoField.bytes("dunmere.separator", "Separator (55 AA)"),
  password = ProtoField.string("dunmere.password", "Password"),
  login_result = ProtoField.int8("dunmere.login_result", "Login result"),
  share_text = ProtoField.string("dunmere.share_text", "Share names"),
  share = ProtoField.string("dunmere.share", "Share"),
  new_netmask = ProtoField.string("dunmere.new_netmask", "New netmask"),
  new_gateway = ProtoField.string("dunmere.new_gateway", "New gateway"),
  address_length = ProtoField.uint32("dunmere.address_length", "Address length"),
  new_address = ProtoField.string("dunmere.new_address", "New address"),
  unread = ProtoField.bytes("dunmere.unread", "Bytes a client does not read"),
}
proto.fields = {}
for _, field in pairs(f) do table.insert(proto.fields, field) end

local too_short = ProtoExpert.new("dunmere.too_short", "Shorter than its fields",
                                  expert.group.MALFORMED, expert.severity.ERROR)
local bad_length = ProtoExpert.new("dunmere.bad_length", "Length field disagrees with the datagram",
                                   expert.group.MALFORMED, expert.severity.WARN)
local unterminated = ProtoExpert.new("dunmere.unterminated",
                                     "No zero byte ends it within its field",
                                     expert.group.MALFORMED, expert.severity.ERROR)
local not_address = ProtoExpert.new("dunmere.not_address", "Not a dotted address",
                                    expert.group.PROTOCOL, expert.severity.WARN)
proto.experts = { too_short, bad_length, unterminated, not_address }

-- Texts from the wire as the CLI shows them: printable ASCII as it is, the backslash and every
-- other byte as \xNN, so that no byte from an adapter reaches a terminal as a control.
local function escaped(text)
  return (text:gsub("[\0-\31\\\127-\255]",
                    function(c) return string.format("\\x%02x", c:byte()) end))
end

local function is_dotted(text)
  local parts = { text:match("^(%d%d?%d?)%.(%d%d?%d?)%.(%d%d?%d?)%.(%d%d?%d?)$") }
  for _, part in ipairs(parts) do
    if tonumber(part) > 255 then return false end
  end
  return #parts == 4
end

-- True when the datagram holds bytes offset to offset + length - 1; otherwise marks it malformed
-- and says what is missing.
local function holds(tree, tvb, offset, length, what)
  if tvb:len() >= offset + length then return true end
  tree:add_proto_expert_info(too_short, string.format(
    "%s cut off: needs bytes %d to %d, the datagram has %d", what, offset, offset + length - 1,
    tvb:len()))
  return false
end

-- Ways to show a field: each takes the tree, the field and its bytes.
local function add_bytes(tree, field, range) tree:add(field, range) end
local function add_le(tree, field, range) tree:add_le(field, range) end
local function add_text(tree, field, range) tree:add(field, range, escaped(range:raw())) end

local function show_address(tree, field, range, text)
  local item = tree:add(field, range, escaped(text))
  if not is_dotted(text) then
    item:append_text(" (not an address)")
    item:add_proto_expert_info(not_address)
  end
  return item
end
local function add_address(tree, field, range) show_address(tree, field, range, range:raw()) end
-- A 16-byte field: the address text, then zero bytes to the field's end.
local function add_address_field(tree, field, range)
  local text = range:raw():match("^[^%z]*")
  local item = show_address(tree, field, range, text)
  if #text == range:len() then item:add_proto_expert_info(unterminated) end
end

local function add_client_tag(tree, field, range)
  local tag = tree:add(field, range)
  tag:add(f.client_random, range:range(0, 6))
  tag:add(f.client_host, range:range(6, 4))
end
local function add_device_tag(tree, field, range)
  local tag = tree:add(field, range)
  tag:add(f.device_identity, range:range(0, 6))
  tag:add(f.device_address, range:range(6, 4))
end

-- Fixed fields: offset, length, field, what a missing one is called, how it is shown.
local client_tag = { 1, 10, f.client_tag, "Client tag", add_client_tag }
local device_tag = { 11, 10, f.device_tag, "Device tag", add_device_tag }
local subcommand = { 21, 1, f.subcommand, "Sub-command", add_bytes }
local reserved = { 22, 2, f.reserved, "Reserved bytes", add_bytes }
local data_length = { 24, 4, f.data_length, "Data length", add_le }

-- Shows the fields in order; false, the datagram marked malformed, at the first it lacks.
local function add_fields(tree, tvb, fields)
  for _, field in ipairs(fields) do
    local offset, length, protofield, what, show = table.unpack(field)
    if not holds(tree, tvb, offset, length, what) then return false end
    show(tree, protofield, tvb(offset, length))
  end
  return true
end

local function add_rest(tree, tvb, offset)
  if tvb:len() > offset then tree:add(f.unread, tvb(offset)) end
end

-- A 32-bit little-endian count and the text it counts; the text, escaped, when there is any.
local function add_counted_text(tree, tvb, offset, length_field, text_field, what, show)
  if not holds(tree, tvb, offset, 4, what .. " length") then return nil end
  local count = tvb(offset, 4):le_uint()
  local item = tree:add_le(length_field, tvb(offset, 4))
  local available = tvb:len() - offset - 4
  if count > available then
    item:add_proto_expert_info(too_short, string.format("%s cut off: %d bytes counted, %d follow",
                                                        what, count, available))
  elseif count < available then
    item:add_proto_expert_info(bad_length)
  end
  if available == 0 then return nil end
  local range = tvb(offset + 4, math.min(count, available))
  show(tree, text_field, range)
  return escaped(range:raw())
end

-- Login and share-list replies share opcode 4 and no byte tells them apart: the request that
-- the same client sent to the same adapter decides. Kept per frame, as the first pass saw it.
local pending_subcommand = {}
local reply_subcommand = {}

function proto.init()
  pending_subcommand = {}
  reply_subcommand = {}
end

local function exchange_key(tvb)
  return tostring(tvb(1, 10):bytes()) .. "/" .. tostring(tvb(17, 4):bytes())
end

local function search_request(tree, tvb)
  if not add_fields(tree, tvb, { client_tag }) then return "Search request", "too short" end
  add_rest(tree, tvb, 11)
  return "Search request"
end

local search_reply_fields = {
  client_tag, device_tag, { 21, 1, f.dhcp_flag, "DHCP flag", add_text }, reserved,
  { 24, 16, f.netmask, "Netmask", add_address_field },
  { 40, 16, f.gateway, "Gateway", add_address_field },
}

local function search_reply(tree, tvb)
  if not add_fields(tree, tvb, search_reply_fields) then return "Search reply", "too short" end
  return "Search reply", add_counted_text(tree, tvb, 56, f.name_length, f.name, "Name", add_text)
end

local function login_request(tree, tvb)
  local data = tvb(28, tvb:len() - 28):raw()
  local separator = data:find("\85\170", 1, true)
  if not separator then
    tree:add_proto_expert_info(too_short, "Separator (55 AA) missing after the user name")
    return "Login request", "too short"
  end
  local user = tvb(28, separator - 1)
  add_text(tree, f.user, user)
  tree:add(f.separator, tvb(27 + separator, 2))
  local password_at = 29 + separator
  if tvb:len() > password_at then add_text(tree, f.password, tvb(password_at)) end
  return "Login request", escaped(user:raw())
end

local function device_request(tree, tvb, pinfo)
  if not add_fields(tree, tvb, { client_tag, device_tag, subcommand }) then
    return "Device request", "too short"
  end
  local command = tvb(21, 1):uint()
  if not pinfo.visited then pending_subcommand[exchange_key(tvb)] = command end
  local kind = command == 4 and "Login request" or "Share list request"
  if not add_fields(tree, tvb, { reserved, data_length }) then return kind, "too short" end
  if command == 4 then return login_request(tree, tvb) end
  add_rest(tree, tvb, 28)
  return kind
end

local function share_list_reply(tree, tvb)
  if tvb:len() == 28 then return "Share list reply" end
  -- The names run to the end of the datagram or to a zero byte, whichever comes first.
  local text = tvb(28):raw():match("^[^%z]*")
  local item = tree:add(f.share_text, tvb(28, math.max(#text, 1)), escaped(text))
  local offset = 28
  for piece in (text .. ":"):gmatch("([^:]*):") do
    if #piece > 0 then add_text(item, f.share, tvb(offset, #piece)) end
    offset = offset + #piece + 1
  end
  return "Share list reply", escaped(text)
end

local function device_reply(tree, tvb, pinfo)
  if not add_fields(tree, tvb, { client_tag, device_tag }) then
    return "Device reply", "too short"
  end
  local frame = pinfo.number
  if not pinfo.visited then
    reply_subcommand[frame] = pending_subcommand[exchange_key(tvb)]
    -- Without the request, a reply of 29 bytes is taken for a login reply.
    if not reply_subcommand[frame] then reply_subcommand[frame] = tvb:len() == 29 and 4 or 3 end
  end
  local kind = reply_subcommand[frame] == 4 and "Login reply" or "Share list reply"
  if not add_fields(tree, tvb, { { 21, 7, f.unread, "Bytes 21 to 27", add_bytes } }) then
    return kind, "too short"
  end
  if kind == "Share list reply" then return share_list_reply(tree, tvb) end
  if not holds(tree, tvb, 28, 1, "Login result") then return kind, "too short" end
  tree:add(f.login_result, tvb(28, 1))
  add_rest(tree, tvb, 29)
  return kind, tvb(28, 1):int() ~= 0 and "accepted" or "refused"
end

local dhcp_request_fields = {
  { 22, 34, f.reserved, "Reserved bytes", add_bytes },
  { 56, 4, f.address_length, "Address length", add_le },
}
local static_request_fields = {
  reserved,
  { 24, 16, f.new_netmask, "New netmask", add_address_field },
  { 40, 16, f.new_gateway, "New gateway", add_address_field },
}

local function address_request(tree, tvb)
  if not add_fields(tree, tvb, { client_tag, device_tag, subcommand }) then
    return "Address request", "too short"
  end
  if tvb(21, 1):uint() == 2 then
    if not add_fields(tree, tvb, dhcp_request_fields) then return "DHCP request", "too short" end
    add_rest(tree, tvb, 60)
    return "DHCP request"
  end
  local kind = "Static address request"
  if not add_fields(tree, tvb, static_request_fields) then return kind, "too short" end
  return kind, add_counted_text(tree, tvb, 56, f.address_length, f.new_address, "New address",
                                add_address)
end

local function address_reply(tree, tvb)
  if not add_fields(tree, tvb, { client_tag, device_tag }) then
    return "Address reply", "too short"
  end
  add_rest(tree, tvb, 21)
  return "Address reply"
end

local packets = {
  [1] = search_request,
  [2] = search_reply,
  [3] = device_request,
  [4] = device_reply,
  [5] = address_request,
  [6] = address_reply,
}

function proto.dissector(tvb, pinfo, root)
  if tvb:len() < 1 then return 0 end
  local dissect = packets[tvb(0, 1):uint()]
  if not dissect then return 0 end
  pinfo.cols.protocol = "DUNMERE"
  local tree = root:add(proto, tvb())
  tree:add(f.opcode, tvb(0, 1))
  local kind, detail = dissect(tree, tvb, pinfo)
  tree:add(f.kind, kind):set_generated()
  pinfo.cols.info = detail and (kind .. ": " .. detail) or kind
  return tvb:len()
end

DissectorTable.get("udp.port"):add(13579, proto)
