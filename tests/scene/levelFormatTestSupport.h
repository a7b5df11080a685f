// The fixture of the CSM, LMTS, MY3D and DMF reader tests: one reader over the null driver's
// scene manager, bytes loaded as a file named below tests/data, and texture names of buffers.
#ifndef QEL_TESTS_LEVEL_FORMAT_TEST_SUPPORT_H_INCLUDED
#define QEL_TESTS_LEVEL_FORMAT_TEST_SUPPORT_H_INCLUDED

#include "device/qelServices.h"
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

//! A scene manager over the simple software driver, whose textures keep their texels.
struct SoftwareScene
{
	explicit SoftwareScene(io::IFileSystem* fs)
		: Driver(video::createSoftwareDriver(core::dimension2du(8, 8), false, fs, 0)),
		  SceneManager(Driver ? scene::createSceneManager(Driver, fs, 0, 0) : 0)
	{
	}
	~SoftwareScene()
	{
		if (SceneManager)
			SceneManager->drop();
		if (Driver)
			Driver->drop();
	}
	video::IVideoDriver* Driver;
	scene::ISceneManager* SceneManager;
};

//! Texel i of the texture's first row as 8-bit channels (16-bit texels widened, so a channel
//! of 255 stays 255 and alpha is 0 or 255); transparent black when it cannot be read.
inline video::SColor texel(video::ITexture* t, u32 i)
{
	const void* texels = t ? t->lock(video::TextureLockMode::ReadOnly) : 0;
	video::SColor c(0, 0, 0, 0);
	if (!texels)
		return c;
	if (t->getColorFormat() == video::A8R8G8B8)
		c = video::SColor(static_cast<const u32*>(texels)[i]);
	else if (t->getColorFormat() == video::A1R5G5B5)
	{
		const u16 v = static_cast<const u16*>(texels)[i];
		const auto widen = [](u32 five) { return (five << 3) | (five >> 2); };
		c = video::SColor(v & 0x8000 ? 255 : 0, widen(v >> 10 & 31), widen(v >> 5 & 31), widen(v & 31));
	}
	t->unlock();
	return c;
}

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
