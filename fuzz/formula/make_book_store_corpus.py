#!/usr/bin/env python3
"""Writes the seed corpus of book_store_fuzzer into book_store_corpus/.

Each file's first byte picks the reader (see book_store_fuzz_entry.h)."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "book_store_corpus")
os.makedirs(out, exist_ok=True)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def text(s):
    b = s.encode() if isinstance(s, str) else s
    return u32(len(b)) + b


def record(level, name, type_, has_data, des=b"", det=b""):
    return u32(level) + text(name) + u32(type_) + u32(has_data) + des + det


DES = bytes([0, 0, 1, 1, 2, 0, 0, 0, 0x53, 0x71, 0, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x5E, 0x32, 0, 0, 0, 0])
DET = bytes([0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0x61, 4, 0, 0, 0, 0x73, 0x69, 0x64, 0x65, 1, 0, 0,
             0, 0x61, 0, 0, 0, 0, 1, 0, 0, 0, 0x30, 1, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x2A, 0x61])
BOOK = record(1, "Geometry", 2, 0) + record(2, "Sq", 1, 1, DES, DET)
assert len(BOOK) == 113
TREE = b".1 =Geometry= 2\r\n.1.1 =Sq= 1\r\n"
INDEX = bytes([1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0])
RAW = (b"*\r\nForId=1\r\nForName= Geometry\r\nForDes= \r\n***\r\nForId=1.1\r\nForType= 1\r\nForName= Sq\r\n"
       b"ForDes= \r\nForMime= a^2\r\nPara= \"a\" \"side\" \"a\" \"\" \"0\"\r\nFor= \"a*a\" \r\nImage= \r\n")


def seed(name, mode, body):
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes([mode]) + body)


def compiled(tree, des, det, index):
    return struct.pack("<HHH", len(tree), len(des), len(det)) + tree + des + det + index


for mode in (0, 8):
    seed(f"book_{mode}_golden", mode, BOOK)
    for cut in range(0, len(BOOK), 1 if mode == 0 else 7):
        seed(f"book_{mode}_cut_{cut:03d}", mode, BOOK[:cut])
seed("book_count_7fffffff", 0, u32(1) + u32(0x7FFFFFFF))
seed("book_count_minus_1", 0, u32(1) + u32(0xFFFFFFFF))
seed("book_p27", 0, record(1, "f", 1, 1, DES, DES[:4] + u32(27)))
seed("book_has_data_2", 0, record(1, "a", 2, 2))
seed("book_type_7", 0, record(1, "a", 7, 0))
seed("book_first_level_2", 0, record(2, "a", 2, 0))
seed("book_level_jump_2", 0, record(1, "a", 2, 0) + record(3, "b", 2, 0))
seed("book_rewriters_tree", 8, record(1, "a", 1, 0) + record(1, "A", 2, 0) + record(2, "b", 2, 0) + record(3, "a", 1, 0))
seed("tree_golden", 1, TREE)
seed("tree_300_byte_line", 1, b".1 =" + b"n" * 290 + b"= 1\r\n")
seed("tree_bad_lines", 1, b".1 =a 1\r\n.1.2.3.4.5 =x= 1\r\n.300 =y= 1\r\n.1 =a= 2\r\n.1 =b= 2\r\n")
seed("index_golden", 2, INDEX)
seed("index_count_beyond_records", 2, u32(3) + INDEX[4:])
seed("index_twice", 2, u32(2) + INDEX[4:] + INDEX[4:])
seed("records_at_0", 3, bytes([0, 0, 1, 1, 0, 0, 0, 0]) + DES)
seed("records_at_inside", 3, bytes([0, 0, 1, 1, 5, 0, 0, 0]) + DES + DET)
seed("compiled_golden", 4, compiled(TREE, DES, DET, INDEX))
seed("compiled_count_beyond", 4, compiled(TREE, DES, DET, u32(9) + INDEX[4:]))
seed("compiled_appended_late", 4, compiled(b".1 =A= 2\r\n.2 =B= 2\r\n.1.1 =late= 1\r\n", DES, DET, INDEX))
seed("raw_golden", 5, RAW)
seed("raw_no_final_image", 5, RAW[: RAW.rfind(b"Image")])
seed("raw_27_para", 5, b"***\r\nForId=1\r\nForType= 1\r\nForName= x\r\n" + b"Para= \"p\" \"d\" \"p\" \"u\" \"0\"\r\n" * 27 + b"Image= \r\n")
seed("raw_id_5_parts", 5, RAW.replace(b"ForId=1.1", b"ForId=1.2.3.4.5"))
seed("raw_id_300", 5, RAW.replace(b"ForId=1.1", b"ForId=300"))
seed("raw_duplicate_id", 5, RAW + RAW[RAW.find(b"***"):])
seed("raw_odd_quotes", 5, RAW.replace(b"For= \"a*a\" ", b"For= \"a*a "))
seed("raw_5000_byte_line", 5, RAW.replace(b"ForDes= \r\nForMime", b"ForDes= " + b"d" * 5000 + b"\r\nForMime"))
fav = text("Math") + u32(1) + text("Sq") + u32(1) + text("/") + u32(1) + DES + DET
seed("favorites_one", 6, fav + fav[:40])
seed("session_user_define", 7, text("User Define") + u32(0))
seed("session_node", 7, text("Math") + u32(1) + u32(1) + u32(2) + text("Sq") + text("/Geometry/"))
seed("session_name_count_4096", 7, text("") + u32(4096) + text("a"))
