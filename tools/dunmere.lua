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
  netmask = ProtoField.stringz("dunmere.netmask", "Netmask"),
  gateway = ProtoField.stringz("dunmere.gateway", "Gateway"),
  name_length = ProtoField.uint32("dunmere.name_length", "Name length"),
  name = ProtoField.string("dunmere.name", "Adapter name"),
  data_length = ProtoField.uint32("dunmere.data_length", "Data length"),
  user = ProtoField.string("dunmere.user", "User name"),
  separator = ProtoField.bytes("dunmere.separator", "Separator (55 AA)"),
  password = ProtoField.string("dunmere.password", "Password"),
  login_result = ProtoField.int8("dunmere.login_result", "Login result"),
  share_text = ProtoField.string("dunmere.share_text", "Share names"),
  share = ProtoField.string("dunmere.share", "Share"),
  new_netmask = ProtoField.stringz("dunmere.new_netmask", "New netmask"),
  new_gateway = ProtoField.stringz("dunmere.new_gateway", "New gateway"),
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
proto.experts = { too_short, bad_length }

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

local function add_tags(tree, tvb)
  local client = tree:add(f.client_tag, tvb(1, 10))
  client:add(f.client_random, tvb(1, 6))
  client:add(f.client_host, tvb(7, 4))
  if tvb:len() < 21 then return end
  local device = tree:add(f.device_tag, tvb(11, 10))
  device:add(f.device_identity, tvb(11, 6))
  device:add(f.device_address, tvb(17, 4))
end

-- A 32-bit little-endian count and the text it counts; warns when they disagree.
local function add_counted_text(tree, tvb, offset, length_field, text_field)
  local count = tvb(offset, 4):le_uint()
  local item = tree:add_le(length_field, tvb(offset, 4))
  local available = tvb:len() - offset - 4
  if count ~= available then item:add_proto_expert_info(bad_length) end
  if available > 0 then
    tree:add(text_field, tvb(offset + 4, math.min(count, available)))
  end
end

local function add_rest(tree, tvb, offset)
  if tvb:len() > offset then tree:add(f.unread, tvb(offset)) end
end

local function search_reply(tree, tvb)
  tree:add(f.dhcp_flag, tvb(21, 1))
  tree:add(f.reserved, tvb(22, 2))
  tree:add(f.netmask, tvb(24, 16))
  tree:add(f.gateway, tvb(40, 16))
  add_counted_text(tree, tvb, 56, f.name_length, f.name)
  return "Search reply", tvb(60):string()
end

local function login_request(tree, tvb)
  tree:add_le(f.data_length, tvb(24, 4))
  local data = tvb:bytes(28)
  local separator
  for i = 0, data:len() - 2 do
    if data:get_index(i) == 0x55 and data:get_index(i + 1) == 0xAA then separator = i break end
  end
  if not separator then
    tree:add_proto_expert_info(too_short)
    return "Login request"
  end
  tree:add(f.user, tvb(28, separator))
  tree:add(f.separator, tvb(28 + separator, 2))
  local password_at = 30 + separator
  if tvb:len() > password_at then tree:add(f.password, tvb(password_at)) end
  return "Login request", tvb(28, separator):string()
end

local function device_request(tree, tvb, subcommand, visited)
  tree:add(f.reserved, tvb(22, 2))
  if not visited then pending_subcommand[exchange_key(tvb)] = subcommand end
  if subcommand == 4 then return login_request(tree, tvb) end
  tree:add_le(f.data_length, tvb(24, 4))
  add_rest(tree, tvb, 28)
  return "Share list request"
end

local function device_reply(tree, tvb, frame, visited)
  if not visited then
    reply_subcommand[frame] = pending_subcommand[exchange_key(tvb)]
    -- Without the request, a reply of 29 bytes is taken for a login reply.
    if not reply_subcommand[frame] then reply_subcommand[frame] = tvb:len() == 29 and 4 or 3 end
  end
  tree:add(f.unread, tvb(21, 7))
  if reply_subcommand[frame] == 4 then
    if tvb:len() < 29 then tree:add_proto_expert_info(too_short) return "Login reply" end
    tree:add(f.login_result, tvb(28, 1))
    add_rest(tree, tvb, 29)
    return "Login reply", tvb(28, 1):int() ~= 0 and "accepted" or "refused"
  end
  if tvb:len() <= 28 then return "Share list reply" end
  -- The names run to the end of the datagram or to a zero byte, whichever comes first.
  local text = tvb(28):raw():match("^[^%z]*")
  local item = tree:add(f.share_text, tvb(28, math.max(#text, 1)), text)
  local offset = 28
  for piece in (text .. ":"):gmatch("([^:]*):") do
    if #piece > 0 then item:add(f.share, tvb(offset, #piece)) end
    offset = offset + #piece + 1
  end
  return "Share list reply", text
end

local function address_request(tree, tvb, subcommand)
  if subcommand == 2 then
    tree:add(f.reserved, tvb(22, 34))
    tree:add_le(f.address_length, tvb(56, 4))
    add_rest(tree, tvb, 60)
    return "DHCP request"
  end
  tree:add(f.reserved, tvb(22, 2))
  tree:add(f.new_netmask, tvb(24, 16))
  tree:add(f.new_gateway, tvb(40, 16))
  add_counted_text(tree, tvb, 56, f.address_length, f.new_address)
  return "Static address request", tvb(60):string()
end

-- Shortest datagram of each opcode that holds the fields read above.
local minimum_length = { [1] = 11, [2] = 60, [3] = 28, [4] = 28, [5] = 60, [6] = 21 }

function proto.dissector(tvb, pinfo, root)
  if tvb:len() < 1 then return 0 end
  local opcode = tvb(0, 1):uint()
  if not opcode_names[opcode] then return 0 end
  pinfo.cols.protocol = "DUNMERE"
  local tree = root:add(proto, tvb())
  tree:add(f.opcode, tvb(0, 1))
  if tvb:len() < minimum_length[opcode] then
    tree:add_proto_expert_info(too_short)
    pinfo.cols.info = opcode_names[opcode] .. " (too short)"
    return tvb:len()
  end
  add_tags(tree, tvb)

  local kind, detail
  if opcode == 1 then
    kind = "Search request"
    add_rest(tree, tvb, 11)
  elseif opcode == 2 then
    kind, detail = search_reply(tree, tvb)
  elseif opcode == 3 or opcode == 5 then
    local subcommand = tvb(21, 1):uint()
    tree:add(f.subcommand, tvb(21, 1))
    if opcode == 3 then
      kind, detail = device_request(tree, tvb, subcommand, pinfo.visited)
    else
      kind, detail = address_request(tree, tvb, subcommand)
    end
  elseif opcode == 4 then
    kind, detail = device_reply(tree, tvb, pinfo.number, pinfo.visited)
  else
    kind = "Address reply"
    add_rest(tree, tvb, 21)
  end
  tree:add(f.kind, kind):set_generated()
  pinfo.cols.info = detail and (kind .. ": " .. detail) or kind
  return tvb:len()
end

DissectorTable.get("udp.port"):add(13579, proto)
