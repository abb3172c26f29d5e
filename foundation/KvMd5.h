#pragma once

#include <cstdint>

// MD5 message digest (RFC 1321) over a caller-owned state record:
//   kv_md5_state s; kv_md5_init(&s); kv_md5_append(&s, data, n); ...; kv_md5_finish(&s, digest);
struct kv_md5_state {
    uint32_t count[2]; // number of message bits appended so far, low word first
    uint32_t abcd[4]; // digest words A, B, C, D
    uint8_t buf[64]; // the part of the message not yet processed
};

void kv_md5_init(kv_md5_state* state);

// Appends count bytes; a count of 0 or less appends nothing. Appending in pieces gives the same
// digest as one long append.
void kv_md5_append(kv_md5_state* state, const unsigned char* data, int count);

// Pads the message, appends its length and writes the 16 digest bytes (A, B, C, D, each
// little-endian). The state must be initialised again before it is reused.
void kv_md5_finish(kv_md5_state* state, unsigned char digest[16]);

// Compresses one 64-byte block into the digest words.
void kv_md5_process(kv_md5_state* state, const unsigned char block[64]);
