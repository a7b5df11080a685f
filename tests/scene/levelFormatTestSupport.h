// The fixture of the CSM, LMTS, MY3D and DMF reader tests: one reader over the null driver's
// scene manager, bytes loaded as a file named below tests/data, and texture names of buffers.
#ifndef QEL_TESTS_LEVEL_FORMAT_TEST_SUPPORT_H_INCLUDED
#define QEL_TESTS_LEVEL_FORMAT_TEST_SUPPORT_H_INCLUDED

#include "stlPlyTestSupport.h"
#include "video/ITexture.h"
#include <cstring>
#include <string>

namespace qel
{
namespace test
{

template <class Loader>
class LevelFormatTest : public MeshFormatTest
{
protected:
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Reader = new Loader(SceneManager);
	}
	void TearDown() override
	{
		Reader->drop();
		MeshFormatTest::TearDown();
	}
	//! Loads bytes as the file name (by default a file beside the format's fixtures).
	scene::IAnimatedMesh* load(const std::string& bytes, const char* name) { return MeshFormatTest::load(Reader, bytes, name); }
	//! The name of a buffer's texture in a layer, empty without one.
	std::string textureName(u32 buffer, u32 layer) const
	{
		const video::ITexture* t = this->buffer(buffer)->getMaterial().getTexture(layer);
		return t ? std::string(t->getName().getPath().c_str()) : std::string();
	}
	Loader* Reader = 0;
};

inline bool endsWith(const std::string& s, const std::string& tail)
{
	return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

//! The little-endian bytes of a number.
template <class T>
std::string le(T v)
{
	std::string s(sizeof(T), '\0');
	std::memcpy(&s[0], &v, sizeof(T));
	return s;
}

} // end namespace test
} // end namespace qel

#endif
