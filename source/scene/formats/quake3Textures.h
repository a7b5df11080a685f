// Texture lookup for names written in Quake 3 content (MD3 shader names, BSP texture records):
// the name's own extension is not trusted, the usual image extensions are tried in a fixed order,
// and a few "$" names stand for generated textures.
#ifndef QEL_SCENE_QUAKE3_TEXTURES_H_INCLUDED
#define QEL_SCENE_QUAKE3_TEXTURES_H_INCLUDED

#include "core/qelString.h"

namespace qel
{
namespace io
{
class IFileSystem;
}
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
namespace scene
{

//! The texture for a name (of a list separated by spaces, the first): "$whiteimage", "$redimage", "$blueimage", "$checkerimage" give shared
//! 2 x 2 textures, "$lightmap" and empty names none; otherwise the name without its extension is
//! tried with ".jpg", ".jpeg", ".png", ".dds", ".tga", ".bmp", ".pcx" in that order. Null when
//! nothing is found or there is no driver.
video::ITexture* loadQuake3Texture(const core::stringc& name, io::IFileSystem* fs, video::IVideoDriver* driver);

} // end namespace scene
} // end namespace qel

#endif
