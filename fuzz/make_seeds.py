#!/usr/bin/env python3
"""Writes the byte-level seed corpora of the fuzz targets (fuzz/corpus/).

The streamed objects come from the program's own writers:
    build/fuzz/fuzz_regress --make-seeds fuzz/corpus
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def put(target, name, data):
    d = os.path.join(CORPUS, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def pieces(*chunks):
    """A stream the targets cut into pieces: a length byte, then the bytes."""
    out = b""
    for c in chunks:
        while len(c) > 254:
            out += bytes([254]) + c[:254]
            c = c[254:]
        out += bytes([len(c)]) + c
    return out


# ---- TEC block protocol -----------------------------------------------------

def tec_check(payload):
    x = 0x03
    for b in payload:
        x ^= b
    return x


def tec_frame(payload):
    return b"\x10\x02" + payload.replace(b"\x10", b"\x10\x10") + b"\x10\x03" + bytes([tec_check(payload)])


def bcd(n, width):
    s = str(n).rjust(width * 2, "0")
    return bytes(int(s[i:i + 2], 16) for i in range(0, len(s), 2))


def header_block(letter=b"Z", z=42):
    b = bytearray(50)
    b[4] = ord("1")
    b[9] = letter[0]
    b[12:14] = bcd(123, 2)
    b[14] = 0xC8
    b[16:20] = b"ABCD"
    b[20:22] = bcd(2024, 2)
    b[22:23] = bcd(3, 1)
    b[23:24] = bcd(5, 1)
    b[24:27] = b"EFG"
    b[27:30] = bcd(4, 3)
    b[30:35] = b"HIJKL"
    b[40:42] = bcd(z, 2)
    return bytes(b)


def total_item(amount, count, tag=0):
    return bytes([tag, 0, 0, 0, 0]) + bcd(amount, 6) + bcd(count, 5)


def data_block(records, kind=b"D", z=0):
    b = bytearray(30)
    b[4] = ord("1")
    b[12] = kind[0]
    for r in records:
        b += r
    b += bytes(3)
    if kind == b"E":
        b[len(b) - 10:len(b) - 8] = bcd(z, 2)
    return bytes(b)


select = b"\x04" + b"01q" + b"\x05"
poll = b"\x04" + b"01p" + b"\x05"
frame = tec_frame(header_block())
put("tec_tokenizer", "select-poll", pieces(select, poll))
put("tec_tokenizer", "frame-acks", pieces(frame, b"\x10\x30", b"\x10\x31", b"\x10\x06", b"\x15", b"\x10\x15", b"\x04"))
put("tec_tokenizer", "frame-split", pieces(frame[:7], frame[7:], tec_frame(b"\x10\x10\x03\x04\x05")))
put("tec_tokenizer", "reset-in-frame", pieces(frame[:20]) + b"\xff" + pieces(frame))

# The TEC driver's line: the choice byte (bit 0: poll a report, else receive a
# program; the rest picks which), then the register's answers in turn.
ack0, ack1, eot = b"\x10\x30", b"\x10\x31", b"\x04"
put("tec_driver", "logon-poll", bytes([1]) + pieces(ack0, ack1, ack0, frame, ack1, tec_frame(data_block([total_item(1250, 3, 1)])),
                                                  tec_frame(data_block([], b"E", 43)), eot))
put("tec_driver", "logon-receive", bytes([2]) + pieces(ack0, ack1, ack0, tec_frame(bytes(60)), eot, ack1, eot))
put("tec_driver", "naks", bytes([3]) + pieces(b"\x15", b"\x10\x15", ack0, b"\x15", eot))

# ---- MA 1535 line -----------------------------------------------------------

def check_pair(data):
    x = 0
    for b in data:
        x ^= b
    s = (-(sum(data) + x)) & 0xFF
    return bytes([x, s])


line = bytes(range(1, 46))
block = b"\xd9\x06\xdf" + bytes([0, 1]) + line + check_pair(line) + bytes(3)
put("ma1535_tokenizer", "block-eot-ack", pieces(block[:55], b"\x04", b"\x06", b"\x15"))
put("ma1535_tokenizer", "line-size", b"\xf1" + bytes([45]) + pieces(line + check_pair(line)))
put("ma1535_tokenizer", "end-block", pieces(b"\xff\xff\x00\x02", block))
put("ma1535_driver", "logon-poll", bytes([1]) + pieces(b"\x06", block[:55], b"\x06", b"\xff\xff\x00\x02", b"\x04"))
put("ma1535_driver", "receive", bytes([0]) + pieces(b"\x06", b"\x15", block[:55], b"\x04"))

# ---- SL 9000 line ------------------------------------------------------------

def sl_frame(block, text):
    body = b"01" + block + b"\x02" + text + b"\x03"
    x = 0
    for b in body + b"":
        x ^= b
    return b"\x01" + body + bytes([x])


put("sl9000_tokenizer", "select-command", pieces(b"\x0401q\x05", sl_frame(b"000", b"D840\x19"), b"\x06", b"\x04"))
put("sl9000_tokenizer", "data-frames", pieces(sl_frame(b"001", b"3\x00\x0000000840036" + b"x" * 30 + b"\x19"), b"\x15", b"\x0401p\x05"))
put("sl9000_tokenizer", "parity-bits", pieces(bytes(b | 0x80 for b in sl_frame(b"000", b"A13"))) + b"\xff" + pieces(sl_frame(b"000", b"C")))

# The SL 9000 driver's line: the choice byte (bit 0: poll the report, else a
# program; bit 7: send it), then the scale's answers in turn.
def sl_data(block_no, job, data, last, kind=b"3"):
    text = kind + b"\x00\x00" + b"00000" + job + str(len(data)).rjust(3, "0").encode() + data
    return sl_frame(str((block_no - 1) % 1000).rjust(3, "0").encode(), text + (b"\x19" if last else b""))


ack, sl_eot = b"\x06", b"\x04"
ready = sl_frame(b"000", b"C")


def sl_job(job, frames, kind=b"3"):
    """Select, command, the scale's "C", then the job's frames, each ACK
    answered with EOT and each poll with the next frame."""
    out = [ack, ack, ready, sl_eot, ack, ack]
    for i, f in enumerate(frames):
        out += [sl_data(i + 1, job, f, i + 1 == len(frames), kind), sl_eot]
    return out


# The scale's clock as its logon program reads it.
sl_logon = sl_job(b"840", [b"240309140500"])


def digits(n, width):
    return str(n).rjust(width, "0").encode()


def sl_plu(rom, dept, plu, name, cents, grams=0, bold=0, flags=0, discount_type=0, discount=0, logo=0):
    """A PLU record of ROM "10" (170 bytes), "23" (175) or "28" (183)."""
    r = digits(dept, 4) + digits(plu, 6) + digits(plu, 6) + name.ljust(32) + b" " * 96 + b"00" + b"10"
    r += digits(cents, 6) + digits(grams, 6) + b"0007" + b"01" + b"0000"
    if rom in ("23", "28"):
        r += b"025" + bytes([bold, flags])
    if rom == "28":
        r += digits(discount_type, 1) + digits(discount, 5) + digits(logo, 2)
    return r


def sl_plus(rom, first, n):
    names = [b"BREAD", b"ROLLS", b"CAKE~", b"PIE", b"BUNS"]
    return [sl_plu(rom, 1 + i % 3, first + i, names[i % len(names)], 99 * (i + 1), 15 * i, i % 16, 9 * (i % 2),
                   i % 2, 150 + i, i % 100) for i in range(n)]


def sl_hourly(h):
    return digits(h, 2) + digits(h * 3, 6) + digits(h * 1500, 8) + digits(h * 1234, 8)


def sl_plu_totals(plu):
    return digits(1 + plu % 4, 4) + digits(plu, 6) + digits(plu % 50, 6) + digits(plu * 250, 8) + digits(plu * 399, 8)


def sl_vendor(v):
    return digits(v, 2) + digits(v * 2, 6) + digits(v * 5, 6) + digits(v * 1000, 8)


def sl_pick(report, index, count, flag_bit, wanted):
    for c in range(256):
        if (c & 1) == (1 if report else 0) and (c >> 1) % count == index and bool(c & flag_bit) == wanted:
            return c
    raise ValueError(index)


def sl_send(blocks, status=b"F"):
    """The scale's side of a send of `blocks` frames ending in the 890 status."""
    return [ack, ack, ready, sl_eot] + [ack, ack] * blocks + [ack, ack, sl_frame(b"000", status), sl_eot]


# The ROM 2.8 scale: its programs in model order, its reports.
SL_PROGRAMS = 11
SL_DATETIME, SL_INGREDIENT, SL_COUNT, SL_NUTRITION, SL_DELETE_ALL, SL_DELETE, SL_SALE, SL_PLU, SL_CHANGE, \
    SL_KEYS, SL_VENDORS = range(SL_PROGRAMS)
SL_REPORTS = 5
SL_HOURLY, SL_MKDOWN, SL_PLU_RPT, SL_REWRAP, SL_VENDOR_RPT = range(SL_REPORTS)


def sl_receive(index, job, frames):
    return bytes([sl_pick(False, index, SL_PROGRAMS, 0x80, False)]) + pieces(*sl_logon, *sl_job(job, frames))


def sl_poll(index, job, frames, reset=False):
    tail = [ack, ack, ready, sl_eot] if reset else []
    return bytes([sl_pick(True, index, SL_REPORTS, 0x40, reset)]) + pieces(
        *sl_logon, *sl_job(job, frames, b"4" if reset else b"3"), *tail)


ingredient = digits(1, 4) + digits(123, 6) + b"02" + b"01" + b"FLOUR, WATER, SALT".ljust(54) + b"1"
nutrition = (digits(1, 4) + digits(123, 6) + b"1 SLICE".ljust(18) + b"ABOUT 20".ljust(18) + b"01200040" +
             b"\0" * 4 + b"".join(digits(n, 5) for n in (4, 1, 0, 230, 22, 1, 2, 4)) + b"\0" * 25 +
             b"000002004006" + b"\0" * 18)
assert len(nutrition) == 153
put("sl9000_driver", "logon-receive", sl_receive(SL_PLU, b"880", sl_plus("28", 123, 3)))
put("sl9000_driver", "logon-poll", sl_poll(SL_PLU_RPT, b"812", [b"".join(sl_plu_totals(p) for p in range(1, 8)),
                                                                 sl_plu_totals(8)]))
put("sl9000_driver", "logon-send", bytes([sl_pick(False, SL_PLU, SL_PROGRAMS, 0x80, True)]) + pieces(*sl_logon, *sl_send(2)))
put("sl9000_driver", "busy", bytes([0]) + pieces(*sl_logon, ack, ack, sl_frame(b"000", b"A000000012"), sl_eot))
put("sl9000_driver", "nak-bad-bcc", bytes([0]) + pieces(*sl_logon, b"\x15", ack, ack, ready[:-1] + b"\x00", ready, sl_eot,
                                                         ack, ack, sl_data(1, b"840", b"991231235958", True), sl_eot))
put("sl9000_driver", "sl9000-clock", sl_receive(SL_DATETIME, b"840", [b"240309140500"]))
put("sl9000_driver", "sl9000-count", sl_receive(SL_COUNT, b"894", [b"0000123000877"]))
put("sl9000_driver", "sl9000-ingredients", sl_receive(SL_INGREDIENT, b"883", [ingredient, ingredient[:12] + b"02" +
                                                                                ingredient[14:]]))
put("sl9000_driver", "sl9000-nutrition", sl_receive(SL_NUTRITION, b"885", [nutrition, nutrition[:4] + b"000124" + nutrition[10:]]))
put("sl9000_driver", "sl9000-hourly-reset", sl_poll(SL_HOURLY, b"931", [b"".join(sl_hourly(h) for h in range(8)),
                                                                         sl_hourly(8)], True))
put("sl9000_driver", "sl9000-vendors", sl_poll(SL_VENDOR_RPT, b"832", [b"".join(sl_vendor(v) for v in range(10)),
                                                                        sl_vendor(99)]))
put("sl9000_driver", "sl9000-rewrap", sl_poll(SL_REWRAP, b"814", [sl_plu_totals(5)]))
put("sl9000_driver", "sl9000-send-changes", bytes([sl_pick(False, SL_CHANGE, SL_PROGRAMS, 0x80, True)]) +
    pieces(*sl_logon, *sl_send(2)))
put("sl9000_driver", "sl9000-send-queue-stopped", bytes([sl_pick(False, SL_DELETE, SL_PROGRAMS, 0x80, True)]) +
    pieces(*sl_logon, *sl_send(2, b"G000000001" + b"0001" + b"000123")))
put("sl9000_driver", "sl9000-send-keys", bytes([sl_pick(False, SL_KEYS, SL_PROGRAMS, 0x80, True)]) +
    pieces(*sl_logon, *sl_send(4)))
put("sl9000_driver", "sl9000-send-vendors", bytes([sl_pick(False, SL_VENDORS, SL_PROGRAMS, 0x80, True)]) +
    pieces(*sl_logon, *sl_send(4)))
put("sl9000_driver", "sl9000-send-clock", bytes([sl_pick(False, SL_DATETIME, SL_PROGRAMS, 0x80, True)]) +
    pieces(*sl_logon, *sl_send(1)))

# ---- the local request socket -------------------------------------------------

def client(pieces_, repeat=0, close=False):
    """The repeat byte (the first piece goes 1 + 2 * repeat times), then the
    pieces, each after its length byte; 255 closes the client."""
    out = bytes([repeat])
    for p in pieces_:
        out += bytes([len(p)]) + p
    return out + (b"\xff" if close else b"")


put("local_request", "one-line", client([b"MachineList\tA\t\n"]))
put("local_request", "pieces-crlf", client([b"Mac", b"hineL", b"\r", b"\n"]))
put("local_request", "handler-throws", client([b"Xoops", b"\n"]))
put("local_request", "closed-early", client([b"Poll"], close=True) + client([b"x\n"])[1:])
put("local_request", "long-line", client([b"y" * 254, b"\r", b"\n"], repeat=128))
# 65,536 bytes (the limit), then CR and LF in reads of their own.
put("local_request", "limit-line", client([b"y" * 254, b"y" * 254, b"yyyy", b"\r", b"\n"], repeat=128))
put("local_request", "over-limit", client([b"y" * 254, b"y" * 254, b"yyyyy"], repeat=128))

# ---- block work files and their replay ---------------------------------------

def block_file(blocks):
    out = struct.pack("<i", len(blocks))
    for b in blocks:
        out += struct.pack("<i", len(b)) + b
    return out


dept = [header_block(), data_block([total_item(1250, 3, 1), total_item(500, 1, 2)]), data_block([], b"E", 43)]
put("block_file", "report", block_file(dept))
put("block_file", "empty", block_file([]))
put("block_file", "short-count", struct.pack("<i", 3) + struct.pack("<i", 2) + b"ab")


def replay(model, program, pick, blocks):
    out = bytes([model, 1 if program else 0, pick])
    for b in blocks:
        out += struct.pack("<H", len(b)) + b
    return out


for model in range(10):
    for pick in range(4):
        put("block_replay", "rpt-%d-%d" % (model, pick), replay(model, False, pick, dept))
    put("block_replay", "prg-%d" % model, replay(model, True, 0, [header_block(), data_block([bytes(range(32))])]))

# ---- FS 2600 programs ---------------------------------------------------------

# ---- MA 1535 programs ------------------------------------------------------------
# Work files as the MA 1535 driver stores them (each record, its check pair,
# zero filler to the packet's length) replayed into every MA 1535 program
# type, and the driver receiving some of them over its line.

MA1535_PROGRAMS = [
    "AdMsg", "AgeLimit", "Cashier", "ChgDiscPreset", "CouponStatus", "Dept", "DeptGrp", "DisplayMsg", "EFT",
    "EndorseMsg", "FCXChange", "FinRptItems", "GenWtUnit", "InStoreBarCode", "LineFeed", "LineItemMsg",
    "MediaTenderKey", "MediaTenderKey2", "MgrPassCode", "MiscOpts", "PercentPresetRate", "PLU", "PLUChange",
    "PLUCshrRpt", "PLUGrp", "PLULink", "PLUPreset", "PLUSale", "PLUStock", "RegNo", "ReportMsg", "RoundOpts",
    "RptOpt", "StoreMsg", "skfc", "SysOpt", "TareTable",
    "TaxTable",  # held by no model: the replay's pick after the model's programs
]


def ma1535_packets(records):
    out = []
    for i, r in enumerate(records):
        head = b"\xd9\x06\xdf\x00\x01\x00" if i == 0 else bytes([(i + 1) % 255, (i + 1) // 255])
        out.append(head + r + check_pair(head + r))
    return out


def ma1535_stored(records):
    return [p[6 if i == 0 else 2:] + bytes(6 if i == 0 else 2) for i, p in enumerate(ma1535_packets(records))]


def text(s, n):
    return s.ljust(n, b" ")[:n]


def ma1535_program_records():
    name = lambda i: text(b"LINE %d" % i, 24)
    cashier = [text(b"ANN", 18) + bytes.fromhex("0123450250011401"), text(b"BOB~", 18) + bytes.fromhex("9999779999019877"),
               text(b"\xe9\x80", 18) + bytes.fromhex("00000000000000ff")]
    dept = [text(b"BREAD", 18) + bytes.fromhex("0000125017032132250"[:-1] + "00"),
            text(b"MILK", 18) + bytes.fromhex("9999999931997793999f"), text(b"", 18) + bytes(10)]
    return {
        "AdMsg": [name(i) for i in range(1, 5)],
        "AgeLimit": [bytes([0x18]), bytes([0x21]), bytes([0x99]), bytes([0xfa])],
        "Cashier": cashier,
        "ChgDiscPreset": [bytes.fromhex("001234500321"), bytes.fromhex("99999999f977")],
        "CouponStatus": [bytes([0x51]), bytes([0x77]), bytes([0x98])],
        "Dept": dept,
        "DeptGrp": [text(b"PRODUCE", 18), text(b"DAIRY", 18), text(b"\x0e\xff", 18)],
        "DisplayMsg": [text(b"SALE", 10), text(b"", 10)],
        "EFT": [bytes.fromhex("300001200255000102"), bytes.fromhex("99ff99999999999979")],
        "EndorseMsg": [text(b"PAY TO THE ORDER OF", 42)] * 3,
        "FCXChange": [text(b"EURO", 12) + bytes.fromhex("42012345"), text(b"YEN", 12) + bytes.fromhex("92999999"),
                      text(b"", 12) + bytes.fromhex("00000150")],
        "FinRptItems": [text(b"GT", 12), text(b"G\x80T\xff 1\xe9", 12), text(b"NET GT", 12)],
        "GenWtUnit": [bytes([0x10])],
        "InStoreBarCode": [bytes.fromhex("302105030302"), bytes.fromhex("310500000000"), bytes.fromhex("ffff99999999")],
        "LineFeed": [bytes([0x11])],
        "LineItemMsg": [text(b"ITEM %d" % i, 12) for i in range(1, 4)],
        "MediaTenderKey": [text(b"CASH", 12) + bytes.fromhex("3752"), text(b"CHECK", 12) + bytes.fromhex("9999")],
        "MediaTenderKey2": [bytes.fromhex("0161"), bytes.fromhex("0273"), bytes.fromhex("0983")],
        "MgrPassCode": [bytes.fromhex("0123"), bytes.fromhex("9876")],
        "MiscOpts": [bytes([0x02])],
        "PercentPresetRate": [bytes.fromhex("125011"), bytes.fromhex("999979")],
        "RegNo": [bytes.fromhex("1234")],
        "ReportMsg": [name(i) for i in range(1, 3)],
        "RoundOpts": [bytes([0x01])],
        "RptOpt": [bytes([b]) for b in (0x77, 0x77, 0x17, 0x00)],
        "StoreMsg": [name(i) for i in range(1, 7)],
        "SysOpt": [bytes([b]) for b in bytes.fromhex("777700640077000701700070")],
        "TareTable": [bytes.fromhex("0250"), bytes.fromhex("9999"), bytes.fromhex("0000")],
        "TaxTable": [bytes.fromhex("00000625"), bytes.fromhex("00001234")] +
                    [bytes.fromhex("0000%04d" % (bp * 100 + 1)) for bp in range(1, 100)] + [bytes.fromhex("00000700")] * 20,
    }


def ma1535_program_seeds():
    records = ma1535_program_records()
    for cls, recs in records.items():
        pick = MA1535_PROGRAMS.index(cls)
        put("block_replay", "prg-ma1535-%s" % cls, replay(3, True, pick, ma1535_stored(recs)))
    # A system option receive that ends early, and one whose blocks are too short.
    put("block_replay", "prg-ma1535-SysOpt-short", replay(3, True, MA1535_PROGRAMS.index("SysOpt"),
                                                          ma1535_stored(records["SysOpt"][:11])))
    put("block_replay", "prg-ma1535-Cashier-short", replay(3, True, MA1535_PROGRAMS.index("Cashier"),
                                                           [b"ANN", b""] + ma1535_stored(records["Cashier"])))

    # The driver receiving programs: the choice byte (the program), then the
    # register's packets, each followed by the ticks the driver waits for
    # (one to send its next command; two after the first block; none after
    # the EOT, when a chained program's request follows at once).
    def receive(cls, programs):
        out = bytes([MA1535_PROGRAMS.index(cls) * 2])
        for recs in programs:
            for i, p in enumerate(ma1535_packets(recs)):
                out += bytes([len(p)]) + p + (b"\x01\x01" if i == 0 else b"\x01")
            out += bytes([4]) + b"\xff\xff\x00\x00"
        return out

    put("ma1535_driver", "receive-cashier", receive("Cashier", [records["Cashier"]]))
    put("ma1535_driver", "receive-sysopt", receive("SysOpt", [records["SysOpt"]]))
    put("ma1535_driver", "receive-options-chain", receive("MiscOpts", [records[c] for c in (
        "MiscOpts", "RoundOpts", "RegNo", "LineFeed", "GenWtUnit", "MgrPassCode")]))


ma1535_program_seeds()


# The MA 1535's PLUs and their side tables: work files of several records,
# with flag digits 8 and 9, digits above 9 and a stock of each sign.
def ma1535_plu_seeds():
    def plu(code, name, price, taxes, flags, halo_lalo, tail=b"\x01\x02\x03\x04\x01"):
        return (bytes.fromhex("%014d" % code) + text(name, 18) + bytes.fromhex("%08d" % price) +
                bytes.fromhex("00000250") + bytes.fromhex("00000199") + bytes([taxes, 0x02, 0x04, flags, halo_lalo]) + tail)
    plus = [plu(123, b"MILK", 1234, 0x31, 0x11, 0x37), plu(12345678901234, b"BREAD~", 99999999, 0x00, 0x45, 0x90),
            plu(7, b"\xe9\xff", 0, 0x99, 0x99, 0xaf, b"\x99\xff\x50\x09\x12"), plu(0, b"", 5, 0x16, 0x50, 0x00)]
    records = {
        "PLU": plus * 2,
        "PLUChange": plus,
        "PLUStock": [bytes.fromhex("00000000000123" "10005500"), bytes.fromhex("12345678901234" "00005500"),
                     bytes.fromhex("00000000000007" "19999999"), bytes.fromhex("ffffffffffffff" "ffff1fff")],
        "PLUGrp": [text(b"DAIRY", 18), text(b"BREAD", 18), text(b"\x0e\x80", 18)],
        "PLUCshrRpt": [bytes.fromhex("00000000001234"), bytes.fromhex("10000000000007"), bytes.fromhex("ffffffffffff9a")],
        "PLULink": [bytes.fromhex("00000000000005"), bytes.fromhex("00000000000009"), bytes(7)],
        "PLUSale": [b"", b"1"],
    }
    for cls, recs in records.items():
        put("block_replay", "prg1535-plu-%s" % cls, replay(3, True, MA1535_PROGRAMS.index(cls), ma1535_stored(recs)))
    put("block_replay", "prg1535-plu-PLU-short", replay(3, True, MA1535_PROGRAMS.index("PLU"),
                                                         ma1535_stored(plus[:2]) + [plus[2][:30]]))


ma1535_plu_seeds()


# The MA 1535 keyboard (116 key codes, one a block; RF and JF added on
# receive) and its PLU preset keys (14-digit codes), replayed and received by
# the driver as one chain.
def ma1535_keyboard_seeds():
    keys = [1, 2, 3, 4, 2001, 9999, 1018] + [2000 + (k - 6) % 99 + 1 for k in range(8, 117)]
    keys[11] = 3096
    key_records = [bytes.fromhex("%04d" % k) for k in keys]
    presets = [bytes(7)] * 116
    presets[11] = bytes.fromhex("12345678901234")
    presets[20] = bytes.fromhex("000000000007ff")
    skfc, preset = MA1535_PROGRAMS.index("skfc"), MA1535_PROGRAMS.index("PLUPreset")
    put("block_replay", "prg1535-kbd-keys", replay(3, True, skfc, ma1535_stored(key_records)))
    put("block_replay", "prg1535-kbd-four", replay(3, True, skfc, ma1535_stored(key_records[:4])))
    put("block_replay", "prg1535-kbd-odd", replay(3, True, skfc, ma1535_stored(
        [bytes.fromhex(h) for h in ("9999", "ffff", "9a9a", "0000", "9393", "9494", "99")])))
    put("block_replay", "prg1535-kbd-presets", replay(3, True, preset, ma1535_stored(presets)))

    out = bytes([skfc * 2])
    for recs in (key_records, presets):
        for i, p in enumerate(ma1535_packets(recs)):
            out += bytes([len(p)]) + p + (b"\x01\x01" if i == 0 else b"\x01")
        out += bytes([4]) + b"\xff\xff\x00\x00"
    put("ma1535_driver", "prg1535-kbd-receive-chain", out)


ma1535_keyboard_seeds()


def fs2600_stored(first, records):
    """A block as the driver stores it: DLE STX, 27 or 21 header bytes (the
    type letter at 12 of the stored block), the records, DLE ETX, check."""
    head = bytearray(27 if first else 21)
    head[10] = ord("S" if first else "M")
    payload = bytes(head) + records
    return b"\x10\x02" + payload + b"\x10\x03" + bytes([tec_check(payload)])


def padded(s, n):
    return s.encode("latin-1").ljust(n, b" ")[:n]


def fs2600_replays(prefix, types):
    """For each (class, place in the model's list, record size, records a
    received block, a record): three blocks, full, full and half full."""
    for name, place, size, per_block, record in types:
        n = 0
        blocks = []
        for b in range(3):
            count = per_block if b < 2 else max(1, per_block // 2)
            recs = b"".join(record(n + k + 1) for k in range(count))
            assert all(len(record(k + 1)) == size for k in range(2)), name
            n += count
            blocks.append(fs2600_stored(b == 0, recs))
        put("block_replay", "%s-%s" % (prefix, name), replay(6, True, place - 1, blocks))


def fs2600_programs():
    """Work files of several full blocks for each FS 2600 settings program,
    replayed into the model (index 6) at the program's place in its list."""
    stored = fs2600_stored
    text = padded

    def dept(i):
        return bcd(i % 100, 1) + bcd(i % 10, 1) + bcd(i % 30, 1) + text("DEPT %d~" % i, 16) + bytes(3) + \
            bytes([i % 8, (i * 16) % 256, 0, i % 16, (i * 3) % 16, 0x44, 0x15]) + bytes(4)

    def combo(i):
        return bcd(i % 100, 1) + bcd(i % 10, 1) + text("COMBO %d" % i, 16) + bytes([i % 128]) + bcd(1130, 2) + \
            bcd(1845, 2) + bytes([i % 8]) + bcd(12500000, 5) + bytes([i % 10]) + \
            b"".join(bytes([k % 3]) + bcd(123456 + k, 3) for k in range(6))

    def hourly(i):
        return (b"\xff\x99" if i % 5 == 0 else bcd((i % 24) * 100 + 30, 2)) + bytes(k % 10 for k in range(14))

    def job(i):
        return b"".join(text("JOB %d" % k, 12) + bytes([k % 5]) for k in range(10)) + bcd(8, 1) + bcd(40, 1) + \
            bytes([i % 6])

    def names(n):
        return lambda i: text("NAME %d" % i, n)

    types = [  # class, place in the model's list, record size, records a received block, a record
        ("LimitFunc", 1, 46, 2, lambda i: b"".join(bcd(123456 + i, 4) for _ in range(11)) + b"\x44\x15"),
        ("CaTaxGrat", 2, 5, 2, lambda i: bcd(700 + i, 2) + bcd(1500, 3)),
        ("CashierName", 3, 22, 10, lambda i: bcd(i, 1) + bcd(i * 3 % 100, 1) + bcd(250, 2) + bytes([0x13, 0]) +
         text("CASHIER %d" % i, 12) + bytes(4)),
        ("Combo", 5, 54, 4, combo),
        ("CrdtCrdName", 6, 12, 13, names(12)),
        ("Cstmr", 7, 42, 6, lambda i: bcd(1000 + i, 6) + text("CUSTOMER %d" % i, 16) + bcd(150000, 4) +
         bcd(i % 4, 1) + bytes(15)),
        ("DayPrt", 9, 2, 7, lambda i: b"\xff\xff" if i % 3 == 0 else bcd(600 + i, 2)),
        ("Dept", 10, 33, 7, dept),
        ("DiscLmt", 11, 3, 7, lambda i: bcd(1000 * i, 3)),
        ("DrwrWarng", 12, 1, 2, lambda i: bcd(30, 1)),
        ("DsplyMsg", 13, 16, 5, names(16)),
        ("DsplyUpRow", 14, 16, 14, names(16)),
        ("Emply", 15, 25, 9, lambda i: bcd(1000 + i, 2) + text("EMPLOYEE %d" % i, 12) + bcd(i % 100, 1) +
         b"".join(bcd(k, 1) for k in range(10))),
        ("ErrorMsg", 16, 16, 14, names(16)),
        ("FinRptItem", 17, 12, 19, names(12)),
        ("FuncKey", 18, 10, 21, lambda i: bytes((i * k) % 256 for k in range(10))),
        ("GuideMsg", 21, 36, 6, names(36)),
        ("HrRange", 22, 16, 14, hourly),
        ("InvComMsg", 24, 40, 4, names(40)),
        ("JobCdWrkTm", 25, 133, 2, job),
        ("KeyStatus", 26, 1, 101, lambda i: bytes([i % 256])),
        ("MajorGrp", 27, 12, 11, names(12)),
        ("MediaWarng", 28, 4, 11, lambda i: bcd(25000 + i, 4)),
        ("Menu", 29, 61, 3, lambda i: bytes([2 * (i % 2)]) + b"".join(bcd(100000 * (k % 10) + i, 3) for k in range(20))),
        ("MinorGrp", 30, 12, 19, names(12)),
    ]
    fs2600_replays("fs2600-prg", types)
    # The rate table: a rates block and an amounts block.
    rates = b"".join(bcd(82500 + k, 3) for k in range(10)) + b"".join(bcd(1234567, 5) for _ in range(5)) + \
        b"".join(bytes([12, 16]) + bcd(5, 2) + bcd(50, 2) + bcd(1000, 2) + bcd(825, 3) for _ in range(4))
    amounts = b"".join(bcd(k * 101, 2) for k in range(99))
    put("block_replay", "fs2600-prg-PercentRate", replay(6, True, 30, [stored(True, rates), stored(False, amounts)]))


fs2600_programs()


def fs2600_plu_programs():
    """Work files of several full blocks for the FS 2600's PLU, key, print,
    message and option programs, replayed into the model (index 6) at each
    program's place in its list; the types that are never received (the
    change programs, the sale lists, the stock) get PLU-sized blocks too,
    which they must refuse or ignore."""
    stored = fs2600_stored
    text = padded

    def plu(i):
        return bcd(1000 + i, 7) + text("PLU %d~" % i, 16) + bcd(i % 100, 1) + \
            b"".join(bcd(100 * i + k, 3) for k in range(5)) + bytes(k % 10 for k in range(5)) + \
            bytes([0x77, 0x1F, 0x1F, 0x0F, 0x05, i % 100, 0, i % 100]) + bytes(5) + bcd(i % 100, 1) + \
            bcd(i % 100, 1) + bcd(12500 + i, 4)[:3] + bytes([0x0D if i % 2 else 0x0C]) + bcd(500, 3) + b"\x0c"

    types = [  # class, place in the model's list, record size, records a received block, a record
        ("PLU", 32, 67, 4, plu),
        ("PLUChange", 33, 68, 3, lambda i: plu(i) + b"\x00"),
        ("PLUGrp", 34, 16, 14, lambda i: text("GROUP %d" % i, 16)),
        ("PLUKey", 35, 7, 33, lambda i: bcd(1000 + i, 7)),
        ("PLUPrstPrc", 36, 23, 10, lambda i: bcd(1000 + i, 7) + b"".join(bcd(100 * i + k, 3) for k in range(5)) +
         bytes([i % 32])),
        ("PLUSale", 37, 20, 4, lambda i: bytes(20)),
        ("PluStock", 38, 12, 18, lambda i: bcd(1000 + i, 7) + bcd(i, 4) + bytes([2])),
        ("PrtLineItem", 39, 12, 19, lambda i: text("LINE %d" % i, 12)),
        ("RcptPrtLogo", 40, 24, 200, lambda i: text("LOGO LINE %d" % i, 24)),
        ("ReadResetRpt", 41, 12, 19, lambda i: text("REPORT %d" % i, 12)),
        ("RKP", 42, 42, 5, lambda i: text("KITCHEN %d" % i, 20) + text("MESSAGE", 20) + bytes([i % 16, i % 2])),
        ("RptPrtItem", 43, 1, 131, lambda i: bytes([i % 2])),
        ("SetMenu", 44, 24, 9, lambda i: bcd(i % 100, 1) + bytes([2 * (i % 2)]) + bcd(7, 1) +
         b"".join(bcd(123456 + k, 3) for k in range(7))),
        ("Sfkc", 45, 1, 229, lambda i: bytes([(i * 7) % 256])),
        ("StrComMsg", 47, 40, 5, lambda i: text("STORE MESSAGE %d" % i, 40)),
        ("SystemOpt", 48, 1, 51, lambda i: bytes([i % 256])),
        ("TendUp", 50, 4, 40, lambda i: bcd(i * 5, 4)),
    ]
    fs2600_replays("fs2600-plu", types)
    # The PLU keys' 930 codes: 32 in the first block, 33 in each later one.
    codes = [bcd(k, 7) for k in range(1, 931)]
    key_blocks = [stored(True, b"".join(codes[:32]))]
    for at in range(32, 930, 33):
        key_blocks.append(stored(False, b"".join(codes[at:at + 33])))
    put("block_replay", "fs2600-plu-PLUKey-all", replay(6, True, 34, key_blocks))


fs2600_plu_programs()


# Work files of several full blocks, as a register with many items sends
# them: a report of 40 items a data block over four blocks, and programs of
# 24 records a block over three, for every register model (the input's cap
# on its length starts at the longest seed, so only seeds this long let the
# fuzzer try files of this size at all). The scale's work files, in frames
# of its own, follow.
many = [header_block()]
for b in range(4):
    many.append(data_block([total_item(100 * (40 * b + i + 1), i + 1, (40 * b + i) % 256) for i in range(40)]))
many.append(data_block([], b"E", 43))
records = [data_block([bytes((r * 7 + k) % 256 for k in range(32)) for r in range(24 * b, 24 * b + 24)]) for b in range(3)]
for model in range(7):
    put("block_replay", "rpt-blocks-%d" % model, replay(model, False, model, many))
    put("block_replay", "prg-blocks-%d" % model, replay(model, True, model, [header_block()] + records))


def tec1450_program_seeds():
    """Work files of several full blocks for each program type of the FS 1450,
    MA 1450, FS 1650 and MA 1650 whose record is the model's own."""
    import re
    src = open(os.path.join(HERE, "..", "src", "core", "EcrTecUnit.cpp")).read()

    def programs(array):
        body = re.search(r"const char\* const %s\[\] = \{(.*?)\};" % array, src, re.S).group(1)
        return re.findall(r'"([^"]+)"', body)

    def stored(payload):
        return b"\x10\x02" + payload + b"\x10\x03" + bytes([tec_check(payload)])

    def blocks(records, per_block):
        out = []
        for i in range(0, len(records), per_block):
            out.append(stored(bytes(27 if i == 0 else 21) + b"".join(records[i:i + per_block])))
        return out

    def text(s, width):
        return s.encode("latin-1")[:width].ljust(width, b" ")

    def dept(n):
        return bcd(n % 100, 1) + bcd(n % 11, 1) + bcd(n % 31, 1) + text("DEPT~%d" % n, 16) + bcd(n * 125, 3) + \
            bytes([n & 0x7F, n * 7 & 0xFF, 0x80 if n % 2 else 0, n & 0x0F, 0x45, 0x87 if n % 3 else 0, 0, 0, 0]) + \
            bcd(n % 100, 1)

    def plu(n):
        return bcd(n * 1000003, 7) + text("PLU %d" % n, 16) + bcd(n % 100, 1) + bcd(n * 99, 3) + \
            bytes([n * 37 & 0xFF, n * 11 & 0xFF, n & 0x0F]) + bcd(n * 3, 3) + bcd(n % 100, 1) * 3 + \
            bytes([n * 5 & 0xFF]) + bcd(n % 100, 1) * 2 + bytes(8)

    records = {
        "Dept": ([dept(n) for n in range(1, 21)], 7),
        "PLU": ([plu(n) for n in range(1, 13)], 5),
        "PLUChange": ([plu(n) for n in range(1, 4)], 1),
        "DsplyMsg": ([text("DISPLAY %d" % n, 16) for n in range(1, 12)], 5),
        "DsplyUpRow": ([text("UPPER~%d" % n, 16) for n in range(1, 31)], 14),
        "ErrorMsg": ([text("ERROR %d" % n, 16) for n in range(1, 51)], 14),
        "RKP": ([bytes([n << 4 & 0xF0]) for n in range(1, 20)], 9),
        "AgeLimit": ([bcd(n + 17, 1) for n in range(1, 8)], 3),
        "BarcdFlag": ([bcd(n % 100, 1) for n in range(1, 70)], 30),
        "ComtMsg": ([text("COMMENT %d" % n, 24) for n in range(1, 21)], 9),
        "NegCrdChk": ([bcd(4111111111111111 + n, 10) + bcd(n % 10, 1) for n in range(1, 45)], 20),
        "NonTaxQty": ([bcd(1234, 2) + bcd(5, 1)], 1),
        "PluUnitPrc": ([bcd(n * 1234567 % 100000000, 4) for n in range(1, 130)], 57),
        "RamAlloc": ([bytes(range(n, n + 73)) for n in range(1, 4)], 1),
        # A keyboard of more codes than key positions; preset keys in full blocks of 33.
        "Sfkc": ([bytes([n * 7 & 0xFF]) for n in range(1, 300)], 229),
        "PLUPreset": ([bcd(n * 1000003 % 10 ** 14, 7) for n in range(1, 100)], 33),
    }
    # block_replay's models: FS 1450 1, MA 1450 2, FS 1650 4, MA 1650 5.
    for fuzz_model, model in ((1, "Fs1450"), (2, "Ma1450"), (4, "Fs1650"), (5, "Ma1650")):
        listed = programs("k%sPrgs" % model)
        for pick, cls in enumerate(listed):
            for suffix, (recs, per_block) in records.items():
                if cls in ("tEcrPrgTec%s%s" % (model, suffix), "tEcrPrgTec1650%s" % suffix):
                    put("block_replay", "prg-tec1450-%s" % cls[len("tEcrPrgTec"):],
                        replay(fuzz_model, True, pick, blocks(recs, per_block)))


tec1450_program_seeds()


def tec1350_program_seeds():
    """Work files of the 1350's program types: several full blocks each, as the
    register sends them (25 header bytes with the type at 12, the records, 3
    trailing bytes), replayed into the 1350 model's program of that place."""
    def block(kind, records):
        head = bytearray(25)
        head[12] = kind
        return bytes(head) + b"".join(records) + b"\x10\x03\x00"

    def text(s, width):
        codes = []
        for ch in s:
            if "0" <= ch <= "9":
                codes.append(ord(ch) - 48)
            elif "@" <= ch <= "Z":
                codes.append(ord(ch) - 54)
            elif "a" <= ch <= "z":
                codes.append(ord(ch) + 14)
            elif ch == "~":
                codes.append(224)
        return bytes(codes[:width]).ljust(width, b"\xa9")

    def blocks(kind, records, per_block):
        return [block(kind, records[i:i + per_block]) for i in range(0, len(records), per_block)]

    # Place in the 1350 model's list (from 0), type letter, records per block, records.
    types = {
        "cash": (0, 0x92, 1, [bcd(100 * i, 3) * 3 for i in range(1, 3)]),
        "clerk": (1, ord("K"), 8, [bcd(i, 2) + text("CL%d" % i, 8) for i in range(1, 20)]),
        "datetime": (2, 0x02, 1, [bcd(2024, 2) + bcd(6, 1) + bcd(5, 1) + bcd(17, 1) + bcd(58, 1)]),
        "dept": (4, 0x1A, 12, [bcd(i, 1) + bytes([i * 37 & 0xFF]) + bcd(i % 10, 1) + bcd(i % 15, 1) + b"\x55" +
                               bcd(1250, 2) + bcd(i * 101, 3) + text("DEPT%d" % i, 8) for i in range(1, 30)]),
        "financial": (5, 0x0E, 29, [text("FIN%d" % i, 8) for i in range(1, 78)]),
        "frcur": (6, ord("X"), 4, [bcd(1500000 * i, 5) for i in range(1, 5)]),
        "group": (7, 0x10, 15, [bcd(i, 1) + text("~G~P%02d" % i, 8) for i in range(1, 16)]),
        "hourly": (8, ord("L"), 24, [bcd(i * 100 + 30, 2) if i % 3 else b"\xff\x00" for i in range(24)]),
        "keyboard": (9, ord("^"), 129, [bytes([i & 0xFF]) for i in range(1, 172)]),
        "catax": (10, 0x86, 1, [bcd(2500, 2)]),
        "other": (11, ord("y"), 1, [bcd(1, 1) * 7 + bcd(123456, 3) + bcd(1234, 2) + bcd(15, 1) + bcd(750, 2)]),
        "percent": (12, ord("["), 2, [bcd(72500, 3), bcd(100000, 3)]),
        "plu": (13, ord("m"), 11, [bcd(i, 2) + bcd(i % 99, 1) + text("PLU%d" % i, 12) + bytes([0xC0 if i % 2 else 0x3F]) +
                                   bcd(i * 99, 3) + bcd(i % 9, 1) for i in range(1, 40)]),
        "preset": (14, 0x1E, 116, [bcd(i * 7, 2) for i in range(1, 260)]),
        "pricechange": (15, 0x0A, 45, [bcd(i, 2) + bcd(i * 25, 3) for i in range(1, 95)]),
        "printline": (17, 0x0F, 25, [text("LINE%d" % i, 8) for i in range(1, 26)]),
        "message": (18, ord("#"), 7, [text("Thank you %d" % i, 24) for i in range(1, 15)]),
        "options": (19, ord("1"), 30, [bytes([i * 9 & 0xFF]) for i in range(30)]),
    }
    for name, (place, kind, per_block, records) in types.items():
        put("block_replay", "prg1350-" + name, replay(0, True, place, blocks(kind, records, per_block)))
    # The tax table: tax 1 with 3 A entries, tax 3 with full breaks, unused entries FF FF.
    tax = bytearray(160)
    tax[0:6] = b"\x00\x00\x24\x26\x24\x24"
    tax[10:13] = bcd(82500, 3)
    tax[22:28] = b"\x24\x28" + bcd(35, 2) + bcd(5, 2)
    for i in range(1, 65):
        tax[30 + 2 * i:32 + 2 * i] = bcd(i * 10, 2) if i <= 10 else b"\xff\xff"
    put("block_replay", "prg1350-tax", replay(0, True, 20, [block(0x85, [bytes(tax)])] * 2))


tec1350_program_seeds()


def sl9000_replays():
    """Work files of the SL 9000 programs and reports: several full frames
    each, as the driver stores them, for the three ROM models."""
    def frames(job, records, per_frame, kind=b"3"):
        groups = [records[i:i + per_frame] for i in range(0, len(records), per_frame)]
        return [sl_data(n + 1, job, b"".join(g), n + 1 == len(groups), kind) for n, g in enumerate(groups)]

    v10 = {"clock": 0, "ingredient": 1, "count": 2, "nutrition": 3, "plu": 4, "change": 5, "queue": 7, "keys": 9,
           "vendors": 10}
    v2x = {"clock": 0, "ingredient": 1, "count": 2, "nutrition": 3, "plu": 7, "change": 8, "queue": 5, "keys": 9,
           "vendors": 10}
    for model, rom, order in ((7, "10", v10), (8, "23", v2x), (9, "28", v2x)):
        put("block_replay", "sl9000-%s-plu" % rom, replay(model, True, order["plu"],
                                                        frames(b"880", sl_plus(rom, 100, 5), 1)))
        put("block_replay", "sl9000-%s-change" % rom, replay(model, True, order["change"],
                                                           frames(b"880", sl_plus(rom, 7, 2), 1)))
    put("block_replay", "sl9000-clock", replay(9, True, v2x["clock"], frames(b"840", [b"240309140500"], 1)))
    put("block_replay", "sl9000-count", replay(9, True, v2x["count"], frames(b"894", [b"0000123000877"], 1)))
    put("block_replay", "sl9000-ingredients", replay(9, True, v2x["ingredient"],
                                                   frames(b"883", [ingredient, ingredient[:12] + b"02" + ingredient[14:],
                                                                   ingredient[:4] + b"000124" + b"0000" + ingredient[14:]],
                                                          1)))
    put("block_replay", "sl9000-nutrition", replay(9, True, v2x["nutrition"], frames(
        b"885", [nutrition[:4] + digits(p, 6) + nutrition[10:] for p in (123, 124, 125)], 1)))
    put("block_replay", "sl9000-queue", replay(9, True, v2x["queue"], frames(b"791", [b"0001000005", b"0002000040"], 1)))
    # Speed keys are never received: their positions are the PC's, so one key is all a receive can keep.
    put("block_replay", "sl9000-keys", replay(9, True, v2x["keys"], frames(b"780", [b"D00005"], 35)))
    put("block_replay", "sl9000-vendors", replay(9, True, v2x["vendors"],
                                                 frames(b"786", [digits(v, 2) + (b"Vendor%02d" % v).ljust(12) for v in range(25)], 10)))
    put("block_replay", "sl9000-hourly", replay(9, False, 0, frames(b"831", [sl_hourly(h) for h in range(20)], 8)))
    put("block_replay", "sl9000-hourly-reset", replay(8, False, 0, frames(b"931", [sl_hourly(h) for h in range(3)], 8, b"4")))
    put("block_replay", "sl9000-markdown", replay(7, False, 1, frames(b"813", [sl_plu_totals(p) for p in range(1, 16)], 7)))
    put("block_replay", "sl9000-plu", replay(9, False, 2, frames(b"812", [sl_plu_totals(p) for p in range(1, 16)], 7)))
    put("block_replay", "sl9000-rewrap", replay(8, False, 3, frames(b"914", [sl_plu_totals(p) for p in range(1, 9)], 7, b"4")))
    put("block_replay", "sl9000-vendor", replay(9, False, 4, frames(b"832", [sl_vendor(v) for v in range(23)], 10)))


sl9000_replays()

# ---- settings, calendar, registry -------------------------------------------

put("settings_file", "settings", b"[Ports]\r\nCOM3=/dev/ttyUSB0\r\n; comment\r\n[Reports]\r\nZero Skip=True\r\nCount=12\r\nRate=1.5\r\n")
put("settings_file", "no-eol", b"[A]\nx=1\n[a]\nX=2")
put("calendar_files", "both", pieces(b"12/1/2026=0\r\n0=Daily\tWeekly\r\n1=Month End\r\n") +
    b"Daily=1/1/2026,12/31/2026,1,1,0000000\r\nWeekly\tMonth End=1/1/2026,12/31/2026,2,1,0100100\r\nMonth End=1/1/99,12/31/2030,3,31,0000000\r\n")
put("calendar_files", "bad-lines", pieces(b"x=y\n\n=\n") + b"a=b\nc=1/1/2026,1/1/2025,9,0,01\n")
put("reg_export", "regedit5", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\CV_TEC_DATA\\Reports]\r\n\"Zero Skip\"=dword:00000001\r\n\"Export\"=\"C:\\\\data\\\\x.txt\"\r\n\"Rate\"=hex:00,00,00,00,00,00,f8,3f\r\n@=hex(2):41,00,00,00\r\n".encode("utf-16"))
put("reg_export", "regedit4", b"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Corvane\\CV_TEC_DATA\\Ports]\r\n\"COM1\"=\"/dev/ttyS0\"\r\n\"Retries\"=dword:0000000a\r\n\"Long\"=hex:01,02,\\\r\n  03\r\n")

# The settings of an earlier installation under the vendor's key, which the
# migration reads and writes into the settings files: per maker below its
# alias's key (nested), or the TEC settings straight below the vendor's key
# (flat, found by its "CalendarFiles" key).
VENDOR = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel SYSTEMS"


def reg_sections(prefix, sections):
    out = ""
    for section, values in sections:
        out += "[%s%s]\r\n" % (prefix, section)
        for name, value in values:
            out += "\"%s\"=%s\r\n" % (name, value)
        out += "\r\n"
    return out


MOVED = [
    ("COMM_MONITOR", [("PORT", "dword:00000001"), ("TAPI", "\"False\"")]),
    ("SwapShop", [("Value", "hex:01"), ("Tax", "hex:00,00,00,00,00,00,1e,40")]),
    ("Reports", [("Zero Skip", "dword:00000000")]),
    ("ExportFormat", [("Format", "dword:00000003")]),
    ("CalendarFiles", [("Active", "\"1\""), ("Start Time", "\"0,25\""), ("Last Time Ran", "hex:00,00,00,00,00,80,e5,40")]),
    ("CVInvtUpdate", [("File Name", "\"C:\\\\INVT\\\\STORE.DTA\"")]),
]
put("reg_export", "vendor-nested",
    ("REGEDIT4\r\n\r\n" + reg_sections(VENDOR + "\\CV_TEC_DATA\\", MOVED) +
     reg_sections(VENDOR + "\\CV_SHARP_DATA\\", MOVED[2:4])).encode("cp1252"))
# Flat, in the UTF-16 form: a name outside Latin-1 and values of the wrong type.
flat = [("CalendarFiles", [("Active", "dword:00000001"), ("Start Time", "\"noon\"")]),
        ("ExportFormat", [("Format", "\"x\"")]),
        ("CVInvtUpdate", [("File Name", "\"C:\\\\Z\u00fcrich \u20ac.DTA\"")]),
        ("Reports", [("Zero Skip", "hex:00,00,00,00,00")])]
put("reg_export", "vendor-flat",
    ("Windows Registry Editor Version 5.00\r\n\r\n" + reg_sections(VENDOR + "\\", flat)).encode("utf-16"))
# The 32-bit view, a removed key and a removed value.
put("reg_export", "vendor-wow",
    ("REGEDIT4\r\n\r\n" + reg_sections("HKLM\\SOFTWARE\\Wow6432Node\\Vantrel SYSTEMS\\CV_CRS_DATA\\", MOVED[:2]) +
     "[-" + VENDOR + "\\CV_SAMSUNG_DATA]\r\n\r\n" +
     reg_sections(VENDOR + "\\CV_CRS_DATA\\", [("Reports", [("Zero Skip", "-")])])).encode("cp1252"))

# ---- text imports -----------------------------------------------------------

put("text_import", "lines", bytes([0]) + pieces(b'1,"Cola, can",1.25,3,0.5,True,3/5/2024,08:30,3/5/2024 08:30:00,4\r\n2,Water,0.99,1,,False,,,,0\r\n') + b"memo")
put("text_import", "header", bytes([4]) + pieces(b'"Code","Price","Name"\r\n7,1.5,"He said ""hi"""\r\n8,x,y\r\n'))
put("text_import", "update", bytes([2]) + pieces(b"1,Tea,2.00,1,1,1,1/1/2000,01:00,,0\r\n"))

# ---- program file attachments ------------------------------------------------

def attach_checksum(data):
    v = 0
    for b in data:
        v = (v * 3 + b) & 0xFFFFFFFF
    return v


def short_str(s, cap):
    return bytes([len(s)]) + s + bytes(cap - len(s))


MAGIC_HEAD = 0x6A4A61A3
MAGIC_TAIL = 0x8CF9BF0D


def attachment(items, session=b"PreReleaseData", prefix=b"\x7fELF program bytes"):
    body = b""
    for name, folder, content in items:
        packed = zlib.compress(content)
        h = bytearray(544)
        struct.pack_into("<I", h, 0, MAGIC_HEAD)
        h[4:260] = short_str(name, 255)
        h[260:516] = short_str(folder, 255)
        struct.pack_into("<IIqI", h, 516, len(content), len(packed), 0, 2)
        struct.pack_into("<I", h, 536, attach_checksum(h[:536]))
        struct.pack_into("<I", h, 540, MAGIC_TAIL)
        body += bytes(h) + packed
    t = bytearray(278)
    struct.pack_into("<I", t, 0, MAGIC_HEAD)
    struct.pack_into("<I", t, 62, len(prefix))
    struct.pack_into("<I", t, 70, len(items))
    struct.pack_into("<I", t, 78, sum(len(c) for _, _, c in items))
    t[146:210] = short_str(session, 63)
    struct.pack_into("<I", t, 270, attach_checksum(t[:270]))
    struct.pack_into("<I", t, 274, MAGIC_TAIL)
    return prefix + body + bytes(t)


put("exe_attachment", "stream", b"\x00" + attachment([(b"prerelease.txt", b"", b"PRERELEASE\r\n")]))
put("exe_attachment", "files", b"\x01" + attachment([(b"a.txt", b"sub", b"x" * 100), (b"b.txt", b"", b"yy")]))
put("exe_attachment", "escape", b"\x01" + attachment([(b"..\\..\\evil.txt", b"..", b"no")]))
