#pragma once
// Base64 (RFC 4648 alphabet, "=" padding, no line breaks): one-shot coders
// working in per-thread result buffers, and a streaming coder that codes
// block by block in constant memory.

// Largest input of one one-shot encode or decode call.
constexpr int TEV_BASE64_BUFSIZ = 2048;

// Streaming coder modes.
enum { TEV_BASE64_ENCODE = 0, TEV_BASE64_DECODE = 1 };

struct tev_base64_stream {
  unsigned char buffer[TEV_BASE64_BUFSIZ];  // collected bytes or characters
  int mode;                                 // 0 encode, 1 decode
  int len;                                  // bytes in buffer
};

// Base64 text of len bytes (len <= TEV_BASE64_BUFSIZ, asserted), zero-terminated,
// in a per-thread buffer that the next call overwrites; *out_len (when given)
// is the number of characters.
const char *tev_base64_encode(const void *data, int len, int *out_len);

// Bytes of at most len characters of text (stops at a zero byte too), followed
// by a zero byte, in a per-thread buffer that the next call overwrites;
// *out_len (when given) is the number of bytes. The first "=" ends the input;
// missing padding is accepted. Text that is not Base64 (longer than
// TEV_BASE64_BUFSIZ, a character outside the alphabet, a line break, a lone
// final character, "=" in the first or second place of a group) gives null and
// *out_len = -1.
const unsigned char *tev_base64_decode(const char *text, int len, int *out_len);

// A zeroed coder in mode TEV_BASE64_ENCODE or TEV_BASE64_DECODE (other modes
// are a programming error).
tev_base64_stream *tev_base64_stream_new(int mode);
void tev_base64_stream_free(tev_base64_stream *coder);

// Adds one byte (encode) or one character (decode; characters outside the
// alphabet, such as line breaks, blanks and "=", are dropped). When the buffer
// has become full it is coded and the block returned with its length (2728
// characters per 2046 bytes, or 1536 bytes per 2048 characters); else null.
// The block lies in the one-shot coder's per-thread buffer. Concatenated
// blocks are the coding of the whole input.
const char *tev_base64_stream_push(tev_base64_stream *coder, int ch, int *out_len);

// Decode mode: adds the characters of text one after the other as
// tev_base64_stream_push does, but stops after the character that filled the
// buffer. *used is the number of characters taken; the result is the block
// that became full (as tev_base64_stream_push returns it), or null when all
// len characters were taken without filling the buffer.
const char *tev_base64_stream_push_text(tev_base64_stream *coder, const char *text, int len,
                                        int *used, int *out_len);

// Codes what the buffer holds, empties it and returns the block with its
// length; null with *out_len = 0 when the buffer is empty. In decode mode a
// lone final character (no whole byte) gives null with *out_len = -1.
const char *tev_base64_stream_flush(tev_base64_stream *coder, int *out_len);

// Decode mode in one call: the bytes that a decoding stream gives for the
// len characters of text pushed and flushed (characters outside the
// alphabet dropped), written to out, which has room for len / 4 * 3 + 2
// bytes. The result is their number, or -1 for a lone final character.
int tev_base64_decode_text(const char *text, size_t len, unsigned char *out);
