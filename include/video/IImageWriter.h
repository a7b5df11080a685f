// Writer of one image file format, registered with the video driver.
#ifndef QEL_VIDEO_I_IMAGE_WRITER_H_INCLUDED
#define QEL_VIDEO_I_IMAGE_WRITER_H_INCLUDED

#include "IReferenceCounted.h"
#include "io/IWriteFile.h"
#include "video/IImage.h"

namespace qel
{
namespace video
{

//! Writes images into files of one format.
class IImageWriter : public IReferenceCounted
{
public:
	//! Whether the file name has one of the format's extensions (any case).
	virtual bool matchesExtension(const io::path& filename) const = 0;
	//! Writes the whole image from the file's current position; true when everything was written.
	/** param is format specific (the JPEG quality; ignored elsewhere). */
	virtual bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const = 0;
};

} // end namespace video
} // end namespace qel

#endif
