// Output of the mesh writers: text and bytes collected in memory and written in large pieces,
// numbers formatted independently of the C library's locale.
#ifndef QEL_C_MESH_TEXT_OUT_H_INCLUDED
#define QEL_C_MESH_TEXT_OUT_H_INCLUDED

#include "core/qelNumbers.h"
#include "io/IWriteFile.h"
#include "scene/IMeshBuffer.h"
#include <charconv>
#include <cstring>
#include <string>

namespace qel
{
namespace scene
{

class CMeshTextOut
{
public:
	explicit CMeshTextOut(io::IWriteFile* file) : File(file) {}
	~CMeshTextOut() { flush(); }

	CMeshTextOut& operator<<(const c8* text)
	{
		Text += text;
		return *this;
	}

	CMeshTextOut& operator<<(const core::stringc& text)
	{
		Text.append(text.c_str(), text.size());
		return *this;
	}

	//! An unsigned number in decimal digits.
	CMeshTextOut& operator<<(u64 value)
	{
		c8 digits[24];
		const std::to_chars_result r = std::to_chars(digits, digits + sizeof(digits), value);
		Text.append(digits, r.ptr);
		return *this;
	}

	//! A number in the "%f" form: fixed notation with six decimals.
	CMeshTextOut& operator<<(f32 value) { return *this << core::formatFloat6(value); }

	//! Raw bytes.
	void bytes(const void* data, u32 count) { Text.append(static_cast<const c8*>(data), count); }

	//! A value's bytes as they lie in memory (little-endian on every target of the engine).
	template <class T>
	void raw(const T& value)
	{
		static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "binary mesh files are little-endian");
		bytes(&value, sizeof(T));
	}

	//! Writes what was collected once it has grown large.
	void flushIfLarge()
	{
		if (Text.size() > (1u << 20))
			flush();
	}

	void flush()
	{
		if (!Text.empty())
			File->write(Text.data(), static_cast<u32>(Text.size()));
		Text.clear();
	}

private:
	io::IWriteFile* File;
	std::string Text;
};

//! Index i of a buffer, read at the buffer's own index width.
inline u32 meshIndexAt(const IMeshBuffer* buffer, u32 i)
{
	if (buffer->getIndexType() == video::IndexType32)
		return static_cast<const u32*>(static_cast<const void*>(buffer->getIndices()))[i];
	return buffer->getIndices()[i];
}

} // end namespace scene
} // end namespace qel

#endif
