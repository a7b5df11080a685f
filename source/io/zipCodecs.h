// Decoders behind the ZIP and GZIP reader: raw deflate, bzip2, LZMA with the ZIP header, CRC-32
// and WinZip-AES decryption. All work buffer to buffer and never write past the output size.
#ifndef QEL_ZIP_CODECS_H_INCLUDED
#define QEL_ZIP_CODECS_H_INCLUDED

#include "core/qelString.h"

namespace qel
{
namespace io
{
namespace zip
{

enum class EDecodeResult
{
	OK,
	INIT_FAILED,
	DATA_ERROR
};

//! Inflates a raw deflate stream; succeeds only when the stream ends exactly at outSize bytes.
EDecodeResult inflateRaw(const u8* in, u32 inSize, u8* out, u32 outSize);

//! Decompresses one bzip2 stream; succeeds only when it ends exactly at outSize bytes.
EDecodeResult decompressBzip2(const u8* in, u32 inSize, u8* out, u32 outSize);

//! Decodes a ZIP LZMA entry (version, properties size, properties, raw LZMA stream) into at most
//! outSize bytes; with endMarker the stream must end in its marker. produced receives the size.
EDecodeResult decompressLzma(const u8* in, u32 inSize, u8* out, u32 outSize, bool endMarker, u32& produced);

//! CRC-32 of a block, as ZIP and GZIP store it; crc32Update continues one over further blocks
//! (start from 0).
u32 crc32(const u8* data, u32 size);
u32 crc32Update(u32 crc, const u8* data, u32 size);

enum class EAesResult
{
	OK,
	WRONG_PASSWORD,
	CHECK_FAILED
};

//! Salt, verifier and authentication code around a WinZip-AES payload, in bytes.
u32 aesOverhead(u8 strength);

//! Decrypts a WinZip-AES entry in place: data holds salt, verifier, payload and the 10-byte
//! authentication code. On success the payload [payloadOffset, payloadOffset + payloadSize) is
//! plain text.
EAesResult decryptWinZipAes(u8 strength, const core::stringc& password, u8* data, u32 size,
	u32& payloadOffset, u32& payloadSize);

} // end namespace zip
} // end namespace io
} // end namespace qel

#endif
