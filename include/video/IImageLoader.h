// Reader of one image file format, registered with the video driver.
#ifndef QEL_VIDEO_I_IMAGE_LOADER_H_INCLUDED
#define QEL_VIDEO_I_IMAGE_LOADER_H_INCLUDED

#include "IReferenceCounted.h"
#include "io/IReadFile.h"
#include "video/IImage.h"

namespace qel
{
namespace video
{

//! Turns an image file into a new image.
class IImageLoader : public virtual IReferenceCounted
{
public:
	//! Whether the file name has one of the format's extensions (any case).
	virtual bool matchesExtension(const io::path& filename) const = 0;
	//! Whether the file's content, read from its current position, looks like this format.
	virtual bool matchesContent(io::IReadFile* file) const = 0;
	//! A new image (the caller owns its reference), or null when the file cannot be read.
	virtual IImage* loadImage(io::IReadFile* file) const = 0;
};

} // end namespace video
} // end namespace qel

#endif
