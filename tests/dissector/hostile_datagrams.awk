# Datagrams for port 13579 as text2pcap reads them (the layout of od -Ax -tx1): the replies of a
# host posing as an adapter, datagrams cut short, then random ones from a fixed seed. Writes
# "label frame" for each hand-built datagram to the file named by -v labels=PATH.
# Run with LC_ALL=C so that every string is bytes.

function hex(text,   out, i) {
  for (i = 1; i <= length(text); i++) out = out sprintf("%02x ", code[substr(text, i, 1)])
  return out
}
function zeros(count,   out) {
  while (count-- > 0) out = out "00 "
  return out
}
function le32(n) {
  return sprintf("%02x %02x %02x %02x ", n % 256, int(n / 256) % 256, int(n / 65536) % 256,
                 int(n / 16777216))
}
# A 16-byte address field: the text, then zero bytes to the field's end.
function field16(text) { return hex(text) zeros(16 - length(text)) }
# Device tag of the adapter 10.77.H.L, host = 256 H + L, which also gives its identity bytes.
function device(host) {
  return sprintf("02 00 5e 00 %02x %02x 0a 4d %02x %02x ", int(host / 256), host % 256,
                 int(host / 256), host % 256)
}
function search_reply(host, netmask, gateway, name) {
  return "02 " client device(host) "30 00 00 " netmask gateway le32(length(name)) hex(name)
}
function static_request(netmask, gateway, count, address) {
  return "05 " client device(10) "01 00 00 " netmask gateway le32(count) hex(address)
}
# MINSTD: exact in any awk's doubles, so every awk draws the same datagrams.
function draw(below) {
  seed = seed * 48271 % 2147483647
  return seed % below
}
function emit(label, bytes,   count, byte, i, line) {
  count = split(bytes, byte, " ")
  if (count == 0) return  # text2pcap writes no empty packet
  frames++
  if (label != "") print label, frames > labels
  for (i = 1; i <= count; i++) {
    if (i % 16 == 1) line = sprintf("%06x", i - 1)
    line = line " " byte[i]
    if (i % 16 == 0 || i == count) print line
  }
  print ""
}

BEGIN {
  for (i = 1; i < 256; i++) code[sprintf("%c", i)] = i
  client = "c1 c2 c3 c4 c5 c6 0a 4d 01 01 "
  mask = field16("255.255.255.0")
  gateway = field16("10.77.1.1")

  emit("osc52", search_reply(2, mask, gateway, "\033]52;c;cm0gLXJmIH4K\007Disk"))
  emit("title", search_reply(3, mask, gateway, "\033]0;Adapter\007Disk"))
  emit("csi", search_reply(4, mask, gateway, "\033[2J\033[1;31mRed\033[0m"))
  emit("forged_line", search_reply(5, mask, gateway,
                                   "Real\t10.77.1.99\t255.255.255.0\t10.77.1.1\tstatic\nForged"))
  emit("overwrite", search_reply(6, mask, gateway, "Disk\r\b\bOwned\177"))
  emit("path", search_reply(7, mask, gateway, "\\\\srv\\share/x@y:z"))
  emit("high_bytes", search_reply(8, mask, gateway, "Disk\200\303\251\377"))
  emit("not_addresses", search_reply(9, field16("\377\001\200abc"), field16("10.0.0.1\033[K"), "N"))
  emit("unterminated", search_reply(10, field16("\033]52;c;AAAAAAAA\007"), gateway, "U"))
  for (host = 256; host < 296; host++) emit("", search_reply(host, mask, gateway, "Flood"))

  emit("search_cut", substr(search_reply(11, mask, gateway, "Cut"), 1, 3 * 30))
  emit("name_cut", substr(search_reply(12, mask, gateway, "Eleven byte"), 1, 3 * 65))
  emit("static_60", static_request(mask, gateway, 11, ""))
  emit("static_hostile", static_request(field16("\033]0;x\007"), gateway, 5, "\033[2J\n"))
  emit("tag_cut", "06 " substr(client device(13), 1, 3 * 14))
  emit("login_no_separator", "03 " client device(10) "04 00 00 " le32(7) hex("admin\n!"))
  emit("login_hostile", "03 " client device(10) "04 00 00 " le32(21) hex("adm\033[8min") \
                        "55 aa " hex("pw\033]52;c;\007"))
  emit("shares_hostile", "04 " client device(14) zeros(7) hex("music\033[31m:vid\\eo:\r\n"))

  seed = 20240613
  for (n = 0; n < 300; n++) {
    length_drawn = draw(301)
    bytes = length_drawn > 0 ? sprintf("%02x ", 1 + draw(6)) : ""
    for (i = 1; i < length_drawn; i++) bytes = bytes sprintf("%02x ", draw(256))
    emit("", bytes)
  }
}
