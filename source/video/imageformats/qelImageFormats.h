// The built-in image readers and writers, created in the order the video driver registers them.
#ifndef QEL_VIDEO_IMAGE_FORMATS_H_INCLUDED
#define QEL_VIDEO_IMAGE_FORMATS_H_INCLUDED

#include "core/qelArray.h"
#include "video/IImageLoader.h"
#include "video/IImageWriter.h"

namespace qel
{
namespace video
{

// One factory per format; each returns a new object with one reference for the caller.
IImageLoader* createImageLoaderBMP();
IImageLoader* createImageLoaderJPG();
IImageLoader* createImageLoaderPCX();
IImageLoader* createImageLoaderPNG();
IImageLoader* createImageLoaderPPM();
IImageLoader* createImageLoaderPSD();
IImageLoader* createImageLoaderRGB();
IImageLoader* createImageLoaderTGA();
IImageLoader* createImageLoaderLMP();
IImageLoader* createImageLoaderWAL();
IImageLoader* createImageLoaderWAL2();

IImageWriter* createImageWriterBMP();
IImageWriter* createImageWriterJPG();
IImageWriter* createImageWriterPCX();
IImageWriter* createImageWriterPNG();
IImageWriter* createImageWriterPPM();
IImageWriter* createImageWriterPSD();
IImageWriter* createImageWriterTGA();

//! Appends the eleven built-in loaders: WAL2, WAL, LMP, PPM, RGB, PSD, PCX, TGA, PNG, JPG, BMP.
/** The driver asks them from the last to the first, so BMP is tried first. */
inline void createBuiltInImageLoaders(core::array<IImageLoader*>& loaders)
{
	IImageLoader* (*const factories[])() = {createImageLoaderWAL2, createImageLoaderWAL, createImageLoaderLMP,
		createImageLoaderPPM, createImageLoaderRGB, createImageLoaderPSD, createImageLoaderPCX, createImageLoaderTGA,
		createImageLoaderPNG, createImageLoaderJPG, createImageLoaderBMP};
	for (auto factory : factories)
		loaders.push_back(factory());
}

//! Appends the seven built-in writers: PPM, PCX, PSD, TGA, JPG, PNG, BMP.
inline void createBuiltInImageWriters(core::array<IImageWriter*>& writers)
{
	IImageWriter* (*const factories[])() = {createImageWriterPPM, createImageWriterPCX, createImageWriterPSD,
		createImageWriterTGA, createImageWriterJPG, createImageWriterPNG, createImageWriterBMP};
	for (auto factory : factories)
		writers.push_back(factory());
}

} // end namespace video
} // end namespace qel

#endif
