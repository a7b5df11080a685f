// Decoders of the ZIP reader over zlib, libbz2, liblzma and nettle.
#include "io/zipCodecs.h"

#include <bzlib.h>
#include <lzma.h>
#include <nettle/aes.h>
#include <nettle/hmac.h>
#include <nettle/nettle-meta.h>
#include <nettle/pbkdf2.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace qel
{
namespace io
{
namespace zip
{

// The whole stream must decode in one call, because input and output are both complete buffers and
// nothing is refilled. Bytes left over after the end of the stream are ignored.
EDecodeResult inflateRaw(const u8* in, u32 inSize, u8* out, u32 outSize)
{
	z_stream stream = {};
	// Negative window bits tell zlib to expect bare deflate data, with no zlib or gzip header and
	// no checksum; the caller has to compare the CRC itself.
	if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
		return EDecodeResult::INIT_FAILED;
	stream.next_in = const_cast<Bytef*>(in);
	stream.avail_in = inSize;
	stream.next_out = out;
	stream.avail_out = outSize;
	const int result = inflate(&stream, Z_FINISH);
	// A stream that ends early also reports Z_STREAM_END, so the byte count is needed to reject
	// short output; one that is too long never reaches Z_STREAM_END.
	const bool whole = stream.total_out == outSize;
	inflateEnd(&stream);
	return result == Z_STREAM_END && whole ? EDecodeResult::OK : EDecodeResult::DATA_ERROR;
}

EDecodeResult decompressBzip2(const u8* in, u32 inSize, u8* out, u32 outSize)
{
	bz_stream stream = {};
	if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
		return EDecodeResult::INIT_FAILED;
	stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(in));
	stream.avail_in = inSize;
	stream.next_out = reinterpret_cast<char*>(out);
	stream.avail_out = outSize;
	// BZ_OK here means the output filled up or the input ran out before the end of the stream, so
	// only BZ_STREAM_END counts as success.
	const int result = BZ2_bzDecompress(&stream);
	const bool whole = stream.avail_out == 0;
	const bool closed = BZ2_bzDecompressEnd(&stream) == BZ_OK;
	return result == BZ_STREAM_END && whole && closed ? EDecodeResult::OK : EDecodeResult::DATA_ERROR;
}

// produced stays 0 on every failure. With endMarker it may come out below outSize, since the
// marker and not the size ends the data.
EDecodeResult decompressLzma(const u8* in, u32 inSize, u8* out, u32 outSize, bool endMarker, u32& produced)
{
	produced = 0;
	if (inSize < 4)
		return EDecodeResult::DATA_ERROR;
	// Little-endian size after the two version bytes: 05 00 gives 5, so the LZMA stream starts at
	// offset 9. The check above keeps inSize - 4 from wrapping.
	const u32 propsSize = static_cast<u32>(in[2] | in[3] << 8);
	if (propsSize > inSize - 4)
		return EDecodeResult::DATA_ERROR;

	lzma_filter filters[2] = {};
	filters[0].id = LZMA_FILTER_LZMA1EXT;
	// Terminates the filter chain, which liblzma reads up to this id.
	filters[1].id = LZMA_VLI_UNKNOWN;
	if (lzma_properties_decode(&filters[0], nullptr, in + 4, propsSize) != LZMA_OK)
		return EDecodeResult::DATA_ERROR;
	lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
	// A window larger than the output can never be referenced; a hostile dictionary size must
	// not decide what the decoder allocates.
	if (options->dict_size > outSize)
		options->dict_size = outSize < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : outSize;
	// With the marker flag the stream ends in its marker; otherwise it stops at the size (and a
	// marker right there is still accepted).
	options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
	// All 64 bits set means the size is unknown to liblzma, which then relies on the marker.
	const u64 expected = endMarker ? UINT64_MAX : outSize;
	options->ext_size_low = static_cast<u32>(expected);
	options->ext_size_high = static_cast<u32>(expected >> 32);

	size_t inPos = 4 + propsSize;
	size_t outPos = 0;
	const lzma_ret result = lzma_raw_buffer_decode(filters, nullptr, in, &inPos, inSize, out, &outPos, outSize);
	// liblzma allocated the options with malloc, as no allocator was passed, so they are released
	// here before any return.
	std::free(options);
	if (result != LZMA_OK)
		return result == LZMA_MEM_ERROR ? EDecodeResult::INIT_FAILED : EDecodeResult::DATA_ERROR;
	produced = static_cast<u32>(outPos);
	return EDecodeResult::OK;
}

u32 crc32Update(u32 crc, const u8* data, u32 size)
{
	// zlib does the inversion before and after itself, so a finished CRC can be passed straight
	// back in for the next block. The leading :: selects zlib's function instead of the one in
	// this namespace.
	return static_cast<u32>(::crc32(crc, data, size));
}

u32 crc32(const u8* data, u32 size)
{
	return crc32Update(0, data, size);
}

namespace
{

constexpr u32 VerifierSize = 2;
constexpr u32 CodeSize = 10;
// Must stay a multiple of the AES block size: only the last chunk may end inside a block, or the
// counter would drift from the data.
constexpr u32 ChunkSize = 32768;
constexpr u32 Iterations = 1000;
constexpr u32 MaxPassword = 128;

const nettle_cipher* aesCipher(u8 strength)
{
	switch (strength)
	{
	case 1: return &nettle_aes128;
	case 2: return &nettle_aes192;
	case 3: return &nettle_aes256;
	default: return nullptr;
	}
}

// Half the key length: strengths 1, 2 and 3 give 8, 12 and 16 bytes.
u32 saltSize(u8 strength)
{
	return (static_cast<u32>(strength) + 1) * 4;
}

} // end anonymous namespace

u32 aesOverhead(u8 strength)
{
	return saltSize(strength) + VerifierSize + CodeSize;
}

// Works through the entry once, authenticating and decrypting chunk by chunk. The code is compared
// only at the end, so after CHECK_FAILED the payload may already have been overwritten and must
// not be used.
EAesResult decryptWinZipAes(u8 strength, const core::stringc& password, u8* data, u32 size,
	u32& payloadOffset, u32& payloadSize)
{
	const nettle_cipher* cipher = aesCipher(strength);
	// This size test also keeps the payload size below from wrapping; at strength 3 an entry of
	// exactly 28 bytes has an empty payload.
	if (!cipher || size < aesOverhead(strength))
		return EAesResult::CHECK_FAILED;
	if (password.size() > MaxPassword)
		return EAesResult::WRONG_PASSWORD;

	// PBKDF2-HMAC-SHA1 gives the AES key, the authentication key and the verifier in a row.
	const u32 keySize = cipher->key_size;
	const u32 salt = saltSize(strength);
	u8 keys[2 * AES256_KEY_SIZE + VerifierSize];
	pbkdf2_hmac_sha1(password.size(), reinterpret_cast<const u8*>(password.c_str()), Iterations, salt, data,
		2 * keySize + VerifierSize, keys);
	// Two bytes let about one wrong password in 65536 through; the authentication code then
	// rejects it as CHECK_FAILED.
	if (keys[2 * keySize] != data[salt] || keys[2 * keySize + 1] != data[salt + 1])
		return EAesResult::WRONG_PASSWORD;

	payloadOffset = salt + VerifierSize;
	payloadSize = size - aesOverhead(strength);
	u8* payload = data + payloadOffset;

	union
	{
		aes128_ctx k128;
		aes192_ctx k192;
		aes256_ctx k256;
	} aes;
	// Counter mode only ever encrypts the counter, so decryption needs the encryption key schedule
	// too.
	cipher->set_encrypt_key(&aes, keys);
	hmac_sha1_ctx mac;
	hmac_sha1_set_key(&mac, keySize, keys + keySize);

	// The code covers the encrypted bytes; the key stream is AES over a little-endian block
	// counter that starts at 1.
	u8 stream[ChunkSize];
	u64 counter = 0;
	for (u32 done = 0; done < payloadSize;)
	{
		const u32 chunk = payloadSize - done < ChunkSize ? payloadSize - done : ChunkSize;
		// Must come before the XOR below, which replaces the encrypted bytes in place.
		hmac_sha1_update(&mac, chunk, payload + done);
		// Rounded up to whole blocks: a final chunk of 20 bytes needs 2 blocks, of which 12 key
		// stream bytes go unused.
		const u32 blocks = (chunk + AES_BLOCK_SIZE - 1) / AES_BLOCK_SIZE;
		std::memset(stream, 0, blocks * AES_BLOCK_SIZE);
		for (u32 b = 0; b < blocks; ++b)
		{
			++counter;
			for (u32 i = 0; i < 8; ++i)
				stream[b * AES_BLOCK_SIZE + i] = static_cast<u8>(counter >> (8 * i));
		}
		cipher->encrypt(&aes, blocks * AES_BLOCK_SIZE, stream, stream);
		for (u32 i = 0; i < chunk; ++i)
			payload[done + i] ^= stream[i];
		done += chunk;
	}

	u8 code[CodeSize];
	hmac_sha1_digest(&mac, CodeSize, code);
	return std::memcmp(code, payload + payloadSize, CodeSize) == 0 ? EAesResult::OK : EAesResult::CHECK_FAILED;
}

} // end namespace zip
} // end namespace io
} // end namespace qel
