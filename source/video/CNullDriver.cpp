// The null driver: everything a renderer does that does not depend on a back end.
#include "CNullDriver.h"

#include "CImage.h"
#include "CFormatConverter.h"
#include "imageformats/qelImageFormats.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/IAttributes.h"
#include "io/CAttributes.h"
#include "scene/IMeshBuffer.h"
#include "scene/CMeshManipulator.h"
#include "os/qelLog.h"
#include "os/qelClock.h"
#include "core/qelMath.h"

#include <cmath>
#include <cstring>

namespace qel
{
namespace video
{

namespace
{
//! Idle frames after which a hardware-buffer link is deleted.
constexpr u32 BufferLinkMaxIdleFrames = 20000;

//! The four mutually exclusive texture-creation flags.
constexpr TextureCreationFlag ExclusiveCreationFlags[] = {TextureCreationFlag::Always16Bit,
	TextureCreationFlag::Always32Bit, TextureCreationFlag::OptimizedForQuality,
	TextureCreationFlag::OptimizedForSpeed};

//! The do-nothing renderer the null driver registers for every built-in material type.
class CNullMaterialRenderer : public IMaterialRenderer
{
};
} // end anonymous namespace

// ==== construction and destruction ====

CNullDriver::CNullDriver(io::IFileSystem* io, const core::dimension2d<u32>& screenSize)
	: FileSystem(io), Manipulator(0), ViewPort(0, 0, 0, 0), ScreenSize(screenSize),
	  FrameCounter(os::Clock::getRealTime()), FramePrimitives(0),
	  MinHardwareBufferVertexCount(500), CreationFlags(0), DriverAttributes(0), Material2DEnabled(false),
	  AllowZWriteOnTransparent(false)
{
	setDebugName("CNullDriver");

	DriverAttributes = io::createAttributes(0);
	DriverAttributes->addInt("MaxTextures", MaterialMaxTextures);
	DriverAttributes->addInt("MaxSupportedTextures", MaterialMaxTextures);
	// A call from a constructor runs this class's own version, so the value stored here is 0 even
	// when a derived driver supports lights. Such a driver has to set the attribute again itself.
	DriverAttributes->addInt("MaxLights", getMaximalDynamicLightAmount());
	DriverAttributes->addInt("MaxAnisotropy", 1);
	DriverAttributes->addInt("MaxMultipleRenderTargets", 1);
	DriverAttributes->addInt("MaxIndices", -1);
	DriverAttributes->addInt("MaxTextureSize", -1);
	DriverAttributes->addInt("Version", 1);

	setFog(SColor(0, 255, 255, 255), FogType::Linear, 50.0f, 100.0f, 0.01f, false, false);

	// Always32Bit is one of the four exclusive flags, so enabling it first clears that group;
	// CreateMipMaps is outside the group and is simply added to the bits.
	setTextureCreationFlag(TextureCreationFlag::Always32Bit, true);
	setTextureCreationFlag(TextureCreationFlag::CreateMipMaps, true);

	ViewPort = core::rect<s32>(0, 0, (s32)screenSize.Width, (s32)screenSize.Height);

	Manipulator = new scene::CMeshManipulator();

	// The file system is optional. Without one, getTextureFromPath() can still find registered
	// textures, but the methods that would open a file return 0 or false.
	if (FileSystem)
		FileSystem->grab();

	createBuiltInImageLoaders(ImageLoaders);
	createBuiltInImageWriters(ImageWriters);

	for (bool& feature : FeatureSwitches)
		feature = true;

	// The defaults for 2D drawing are built once in DefaultMaterial2D and then copied to
	// Material2D. Callers change the copy through getMaterial2D(), so the defaults stay available
	// unchanged.
	DefaultMaterial2D.ZBuffer = DepthFunction::Off;
	DefaultMaterial2D.AntiAliasing = (u8)AntiAliasMode::Off;
	DefaultMaterial2D.Lighting = false;
	DefaultMaterial2D.ZWriteEnable = false;
	DefaultMaterial2D.UseMipMaps = false;
	for (SMaterialLayer& layer : DefaultMaterial2D.Layers)
	{
		layer.BilinearFilter = false;
		layer.TextureWrapU = TextureClamp::Repeat;
		layer.TextureWrapV = TextureClamp::Repeat;
	}
	Material2D = DefaultMaterial2D;
}

// Gives back the references taken in the constructor and by the add methods. Calls made from here
// run this class's versions, so a derived driver has to release what depends on its back end in
// its own destructor, before this one runs.
CNullDriver::~CNullDriver()
{
	if (DriverAttributes)
		DriverAttributes->drop();
	if (FileSystem)
		FileSystem->drop();
	if (Manipulator)
		Manipulator->drop();

	// Drops the registry's references. A texture that somebody else has grabbed outlives the
	// driver.
	deleteAllTextures();

	for (IImageLoader* loader : ImageLoaders)
		loader->drop();
	for (IImageWriter* writer : ImageWriters)
		writer->drop();

	for (u32 i = 0; i < MaterialRendererList.size(); ++i)
		if (MaterialRendererList[i].Renderer)
			MaterialRendererList[i].Renderer->drop();
	MaterialRendererList.clear();

	// Every link holds a reference on its mesh buffer, so links left behind here would keep those
	// buffers alive.
	removeAllHardwareBuffers();
}

// Creates the driver and fills the renderer slots of the built-in material types. The slot number
// comes from the order of registration, so the loop has to run on the fresh, empty list. The
// caller owns the returned driver.
IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<u32>& screenSize)
{
	CNullDriver* driver = new CNullDriver(io, screenSize);
	for (u32 i = 0; i < BuiltInMaterialTypeCount; ++i)
	{
		IMaterialRenderer* renderer = new CNullMaterialRenderer();
		// The null name makes addMaterialRenderer() take the built-in name that belongs to the
		// current slot.
		driver->addMaterialRenderer(renderer, 0);
		// The list has grabbed the renderer, so dropping the creation reference leaves the list as
		// its owner.
		renderer->drop();
	}
	return driver;
}

// ==== frame, features, transforms ====

bool CNullDriver::beginScene(bool, bool, SColor, const SDriverWindowData&, core::rect<s32>*)
{
	// The count is collected by countPrimitives() during the frame and handed over in endScene().
	// Without this reset the primitives of earlier frames would be counted again.
	FramePrimitives = 0;
	return true;
}

// Closes the frame: hands its primitive count to the frame counter and ages the hardware-buffer
// links by one frame. It should be called once per beginScene(), because both the frame rate and
// the age of the links are measured in calls of this method.
bool CNullDriver::endScene()
{
	FrameCounter.registerFrame(os::Clock::getRealTime(), FramePrimitives);
	ageBufferLinks();
	updateAllOcclusionQueries(true);
	return true;
}

bool CNullDriver::queryFeature(DriverFeature) const
{
	return false;
}

// Stores the inverse of flag: disableFeature(f, true) sets the switch to false and
// disableFeature(f, false) sets it back to true. A value outside the table is ignored.
// queryFeature() of this class answers false whatever the switches hold.
void CNullDriver::disableFeature(DriverFeature feature, bool flag)
{
	if ((u32)feature < DriverFeatureCount)
		FeatureSwitches[(u32)feature] = !flag;
}

const io::IAttributes& CNullDriver::getDriverAttributes() const
{
	return *DriverAttributes;
}

bool CNullDriver::checkDriverReset()
{
	return false;
}

void CNullDriver::setTransform(TransformState, const core::matrix4&)
{
}

// Returns the same matrix for every state, since setTransform() stores nothing here. The reference
// stays valid as long as the driver does.
const core::matrix4& CNullDriver::getTransform(TransformState) const
{
	return NullTransform;
}

void CNullDriver::setMaterial(const SMaterial&)
{
}

// ==== image loaders and writers ====

u32 CNullDriver::getImageLoaderCount() const
{
	return ImageLoaders.size();
}

IImageLoader* CNullDriver::getImageLoader(u32 n)
{
	return n < ImageLoaders.size() ? ImageLoaders[n] : 0;
}

u32 CNullDriver::getImageWriterCount() const
{
	return ImageWriters.size();
}

IImageWriter* CNullDriver::getImageWriter(u32 n)
{
	return n < ImageWriters.size() ? ImageWriters[n] : 0;
}

// The list takes its own reference, so the caller still has to drop the one it holds. Loaders are
// tried from the end of the list, which gives the one added last precedence over built-in loaders
// for the same extension.
void CNullDriver::addExternalImageLoader(IImageLoader* loader)
{
	if (!loader)
		return;
	loader->grab();
	ImageLoaders.pushBack(loader);
}

// Follows the same ownership and precedence rules as addExternalImageLoader(): a writer added
// later is asked first.
void CNullDriver::addExternalImageWriter(IImageWriter* writer)
{
	if (!writer)
		return;
	writer->grab();
	ImageWriters.pushBack(writer);
}

// ==== texture registry ====

u32 CNullDriver::findRegistryPlace(const io::path& internalName) const
{
	// Binary search for the first entry whose internal name is not less than the one asked for.
	// Entries before low are less, entries from high on are not. With the names a, c, e it gives 1
	// for c, 2 for d and 3 for z. The result can equal the size of the registry, so callers must
	// check it before reading. It works only while the registry is sorted by internal name.
	u32 low = 0;
	u32 high = TextureRegistry.size();
	while (low < high)
	{
		const u32 mid = (low + high) / 2;
		if (TextureRegistry[mid].Surface->getName().getInternalName() < internalName)
			low = mid + 1;
		else
			high = mid;
	}
	return low;
}

// Adds the texture with a reference owned by the registry. A name that is already present is not
// rejected: the new entry goes in front of the older one, so findTexture() returns the newer
// texture.
void CNullDriver::addTexture(ITexture* texture)
{
	if (!texture)
		return;
	texture->grab();
	SSurface s;
	s.Surface = texture;
	// inserted at its sorted place, so the registry never needs a full sort
	TextureRegistry.insert(s, findRegistryPlace(texture->getName().getInternalName()));
	// The insertion kept the order, so the array can be marked as sorted without sorting it.
	TextureRegistry.setSorted(true);
}

// The name is brought into the internal form first, because the registry is ordered by that form.
// The returned texture is not grabbed for the caller.
ITexture* CNullDriver::findTexture(const io::path& filename)
{
	const io::path key = io::toInternalName(filename);
	const u32 place = findRegistryPlace(key);
	// If the name is registered, its first entry stands exactly at the place found, so one
	// comparison decides. The range check has to come first, since the place may be one past the
	// end.
	if (place < TextureRegistry.size() && TextureRegistry[place].Surface->getName().getInternalName() == key)
		return TextureRegistry[place].Surface;
	return 0;
}

// Looks for a registered texture under the absolute path, then under the name as given, and
// finally under the name the opened file reports, before it loads anything. This keeps one file
// reached by different spellings from being loaded twice. The result belongs to the registry: a
// caller that wants to keep it beyond removal must grab it.
ITexture* CNullDriver::getTextureFromPath(const io::path& filename)
{
	const io::path absolutePath = FileSystem ? FileSystem->makeAbsolutePath(filename) : filename;
	ITexture* texture = findTexture(absolutePath);
	if (texture)
		return texture;
	texture = findTexture(filename);
	if (texture)
		return texture;

	// Opening follows the same order as the lookup: the absolute path first, then the name as
	// given, which may be known to the file system only in that form.
	io::IReadFile* file = FileSystem ? FileSystem->openReadFile(absolutePath) : 0;
	if (!file && FileSystem)
		file = FileSystem->openReadFile(filename);
	if (!file)
	{
		os::log("Could not open file of texture", filename, LOG_WARNING);
		return 0;
	}

	// The file may carry another name than the two tried above, and a loaded texture is registered
	// under the file's name. So this name has to be checked as well.
	texture = findTexture(file->getFileName());
	if (texture)
	{
		file->drop();
		return texture;
	}

	texture = loadTexture(file);
	file->drop();
	if (texture)
	{
		addTexture(texture);
		// makeTexture() handed over one reference and addTexture() took a second. Dropping the
		// first leaves the registry as the owner, and the pointer stays valid for the return.
		texture->drop();
	}
	else
		os::log("Could not load texture", filename, LOG_ERROR);
	return texture;
}

// Uses the name of the file as the registry key, so a file whose name is already registered is not
// read at all. The file is not dropped here; it remains the caller's.
ITexture* CNullDriver::getTextureFromFile(io::IReadFile* file)
{
	if (!file)
		return 0;
	ITexture* texture = findTexture(file->getFileName());
	if (texture)
		return texture;
	texture = loadTexture(file);
	if (texture)
	{
		addTexture(texture);
		texture->drop();
	}
	else
		os::log("Could not load texture", file->getFileName(), LOG_WARNING);
	return texture;
}

// Decodes the file to an image and turns that into a texture, which is not yet registered. The
// caller receives the creation reference and must drop it after addTexture().
ITexture* CNullDriver::loadTexture(io::IReadFile* file)
{
	IImage* image = createImageFromFile(file);
	if (!image)
		return 0;
	ITexture* texture = makeTexture(image, file->getFileName(), 0);
	if (texture)
		os::log("Loaded texture", file->getFileName(), LOG_INFORMATION);
	// The image is needed only while the texture is made, so it is dropped whether or not that
	// worked.
	image->drop();
	return texture;
}

// The index is a place in name order, so it can change when a texture is added, removed or
// renamed. Out of range gives 0.
ITexture* CNullDriver::getTextureByIndex(u32 index)
{
	return index < TextureRegistry.size() ? TextureRegistry[index].Surface : 0;
}

u32 CNullDriver::getTextureCount() const
{
	return TextureRegistry.size();
}

// Changing the name in place can break the order that findRegistryPlace() depends on, so the
// registry is sorted again at once. Clearing the sorted mark tells the array that its order can no
// longer be relied on.
void CNullDriver::renameTexture(ITexture* texture, const io::path& newName)
{
	if (!texture)
		return;
	texture->NamedPath.setPath(newName);
	TextureRegistry.setSorted(false);
	TextureRegistry.sort();
}

bool CNullDriver::isTextureSizeUsable(const core::dimension2d<u32>& size)
{
	if (size.Width && size.Height)
		return true;
	os::log("Could not create ITexture, texture needs to have a non-zero size.", LOG_WARNING);
	return false;
}

// Makes and registers a texture whose content is not set: the temporary image has uninitialised
// pixels. The caller gets a pointer owned by the registry, or 0 for an empty name, a zero width or
// height, or a format meant for render targets only.
ITexture* CNullDriver::addTextureBySize(const core::dimension2d<u32>& size, const io::path& name, ColorFormat format)
{
	if (isRenderTargetOnlyFormat(format))
	{
		os::log("Could not create ITexture, format only supported for render target textures.", LOG_WARNING);
		return 0;
	}
	if (name.empty() || !isTextureSizeUsable(size))
		return 0;

	IImage* image = new CImage(format, size);
	ITexture* texture = makeTexture(image, name, 0);
	image->drop();
	if (texture)
	{
		addTexture(texture);
		texture->drop();
	}
	return texture;
}

// The image stays the caller's; only the new texture is registered. As in addTextureBySize(), the
// creation reference is dropped once the registry holds its own.
ITexture* CNullDriver::addTextureFromImage(const io::path& name, IImage* image, void* mipmapData)
{
	if (name.empty() || !image || !isTextureSizeUsable(image->getDimension()))
		return 0;
	ITexture* texture = makeTexture(image, name, mipmapData);
	if (texture)
	{
		addTexture(texture);
		texture->drop();
	}
	return texture;
}

ITexture* CNullDriver::addRenderTargetTexture(const core::dimension2d<u32>&, const io::path&, const ColorFormat)
{
	return 0;
}

// Differs from addRenderTargetTexture() in ownership: the extra grab gives the caller a reference
// that it must drop. A null name becomes "rt".
ITexture* CNullDriver::createRenderTargetTexture(const core::dimension2d<u32>& size, const c8* name)
{
	os::log("createRenderTargetTexture is deprecated, use addRenderTargetTexture instead", LOG_INFORMATION);
	ITexture* texture = addRenderTargetTexture(size, name ? io::path(name) : io::path("rt"), Unknown);
	if (texture)
		texture->grab();
	return texture;
}

// Gives a placeholder that carries only the name, so the registry and code that handles textures
// work without a back end. The image and the mipmap data are ignored.
ITexture* CNullDriver::makeTexture(IImage*, const io::path& name, void*)
{
	return new SDummyTexture(name);
}

void CNullDriver::removeTexture(ITexture* texture)
{
	if (!texture)
		return;
	// Walks the whole registry, so a texture that was added twice loses both entries and both
	// references. After an erase the next entry has moved to the same index, which is why i
	// advances only when nothing was removed.
	for (u32 i = 0; i < TextureRegistry.size();)
	{
		if (TextureRegistry[i].Surface == texture)
		{
			TextureRegistry.erase(i);
			texture->drop();
		}
		else
			++i;
	}
}

void CNullDriver::removeAllTextures()
{
	setMaterial(SMaterial());
	deleteAllTextures();
}

void CNullDriver::deleteAllTextures()
{
	// the back end releases the textures of the current material first
	setMaterial(SMaterial());
	for (u32 i = 0; i < TextureRegistry.size(); ++i)
		TextureRegistry[i].Surface->drop();
	TextureRegistry.clear();
}

// ==== texture creation flags ====

void CNullDriver::setTextureCreationFlag(TextureCreationFlag flag, bool enabled)
{
	// Enabling one of the four exclusive flags first clears the whole group, then the line at the
	// end sets the new bit. With Always32Bit set, enabling Always16Bit leaves only Always16Bit of
	// the four. The nested calls pass false and so do not recurse further. Disabling a flag clears
	// its own bit and selects no other in its place.
	if (enabled)
	{
		for (TextureCreationFlag exclusive : ExclusiveCreationFlags)
			if (flag == exclusive)
			{
				for (TextureCreationFlag other : ExclusiveCreationFlags)
					setTextureCreationFlag(other, false);
				break;
			}
	}
	CreationFlags = enabled ? (CreationFlags | (u32)flag) : (CreationFlags & ~(u32)flag);
}

bool CNullDriver::getTextureCreationFlag(TextureCreationFlag flag) const
{
	// Gives true if at least one bit of flag is set.
	return (CreationFlags & (u32)flag) != 0;
}

// ==== images ====

IImage* CNullDriver::createImageFromPath(const io::path& filename)
{
	if (filename.empty() || !FileSystem)
		return 0;
	io::IReadFile* file = FileSystem->openReadFile(filename);
	if (!file)
	{
		os::log("Could not open file of image", filename, LOG_WARNING);
		return 0;
	}
	IImage* image = createImageFromFile(file);
	file->drop();
	return image;
}

// Tries the loaders in two passes, by extension and then by content, so a picture with a wrong or
// missing extension can still be loaded. The caller owns the returned image and keeps the file; 0
// means that no loader succeeded.
IImage* CNullDriver::createImageFromFile(io::IReadFile* file)
{
	if (!file)
		return 0;

	// first the loaders that know the extension, newest first
	for (s32 i = (s32)ImageLoaders.size() - 1; i >= 0; --i)
	{
		if (!ImageLoaders[i]->matchesExtension(file->getFileName()))
			continue;
		// An earlier loader may have moved the read position, so each attempt starts from the
		// beginning of the file.
		file->seek(0);
		IImage* image = ImageLoaders[i]->loadImage(file);
		if (image)
			return image;
	}

	// then any loader that recognises the content
	for (s32 i = (s32)ImageLoaders.size() - 1; i >= 0; --i)
	{
		file->seek(0);
		if (!ImageLoaders[i]->matchesContent(file))
			continue;
		// The content test itself may have read from the file, so the position is reset again
		// before loading.
		file->seek(0);
		IImage* image = ImageLoaders[i]->loadImage(file);
		if (image)
			return image;
	}
	return 0;
}

// Opens the file, leaves the work to writeImageToFile() and drops the file before returning. The
// file is opened before the image or a matching writer is checked, so a false result can come
// after the file was opened.
bool CNullDriver::writeImageToPath(IImage* image, const io::path& filename, u32 param)
{
	if (!FileSystem)
		return false;
	io::IWriteFile* file = FileSystem->openWriteFile(filename, false);
	if (!file)
		return false;
	const bool result = writeImageToFile(image, file, param);
	file->drop();
	return result;
}

bool CNullDriver::writeImageToFile(IImage* image, io::IWriteFile* file, u32 param)
{
	if (!file || !image)
		return false;
	// A writer that matches the extension but fails does not end the search; the next older match
	// is tried. The result is false when none matches or all matches fail.
	for (s32 i = (s32)ImageWriters.size() - 1; i >= 0; --i)
	{
		if (ImageWriters[i]->matchesExtension(file->getFileName()) && ImageWriters[i]->writeImage(file, image, param))
			return true;
	}
	return false;
}

// The two flags decide who owns data afterwards. With ownForeignMemory the image works directly on
// data, which must then stay valid as long as the image, and deleteMemory makes the image free it
// with delete[]. Without ownForeignMemory the pixels are copied and the caller keeps its memory.
IImage* CNullDriver::createImageFromData(ColorFormat format, const core::dimension2d<u32>& size, void* data,
	bool ownForeignMemory, bool deleteMemory)
{
	if (isRenderTargetOnlyFormat(format))
	{
		os::log("Could not create IImage, format only supported for render target textures.", LOG_WARNING);
		return 0;
	}
	return new CImage(format, size, data, ownForeignMemory, deleteMemory);
}

// The pixels of the new image are uninitialised, so the caller should fill or overwrite them
// before reading. The caller owns the image.
IImage* CNullDriver::createImage(ColorFormat format, const core::dimension2d<u32>& size)
{
	if (isRenderTargetOnlyFormat(format))
	{
		os::log("Could not create IImage, format only supported for render target textures.", LOG_WARNING);
		return 0;
	}
	return new CImage(format, size);
}

IImage* CNullDriver::createImageConverted(ColorFormat format, IImage* imageToCopy)
{
	os::log("Deprecated method, please create an empty image instead and use copyTo().", LOG_WARNING);
	if (isRenderTargetOnlyFormat(format))
	{
		os::log("Could not create IImage, format only supported for render target textures.", LOG_WARNING);
		return 0;
	}
	if (!imageToCopy)
		return 0;
	// The new image has the size of the source but the requested format, so the conversion takes
	// place inside copyTo().
	CImage* image = new CImage(format, imageToCopy->getDimension());
	imageToCopy->copyTo(image);
	return image;
}

IImage* CNullDriver::createImageFromRegion(IImage* imageToCopy, const core::vector2d<s32>& pos,
	const core::dimension2d<u32>& size)
{
	os::log("Deprecated method, please create an empty image instead and use copyTo().", LOG_WARNING);
	if (!imageToCopy)
		return 0;
	CImage* image = new CImage(imageToCopy->getColorFormat(), size);
	// The source rectangle is given by corners, not by a size: pos (10, 20) with size 32 x 16
	// becomes the rectangle from (10, 20) to (42, 36), copied to the upper left corner of the new
	// image.
	imageToCopy->copyToEx(image, core::vector2d<s32>(0, 0),
		core::rect<s32>(pos.X, pos.Y, pos.X + (s32)size.Width, pos.Y + (s32)size.Height));
	return image;
}

// Copies a region of a texture to a new image of the same format, owned by the caller. The whole
// texture is copied in one step, a part of it row by row. It returns 0 if the texture is null,
// cannot be locked or has no pixels in the region.
IImage* CNullDriver::createImageFromTexture(ITexture* texture, const core::vector2d<s32>& pos,
	const core::dimension2d<u32>& size)
{
	if (!texture)
		return 0;
	const core::dimension2d<u32>& textureSize = texture->getSize();
	const ColorFormat format = texture->getColorFormat();

	if (pos.X == 0 && pos.Y == 0 && size == textureSize)
	{
		void* data = texture->lock(TextureLockMode::ReadOnly);
		if (!data)
			return 0;
		// ownForeignMemory is false, so the image takes a copy. It must, because the locked memory
		// may not be used after unlock().
		IImage* image = new CImage(format, size, data, false, false);
		texture->unlock();
		return image;
	}

	// the region is limited to the texture
	const s32 x = core::clamp(pos.X, 0, (s32)textureSize.Width);
	const s32 y = core::clamp(pos.Y, 0, (s32)textureSize.Height);
	// Since x is at most the texture width, the subtraction cannot go below zero. For a texture
	// 100 wide, x = 90 and a requested width of 20, the result is min(20, 10) = 10. A region that
	// starts at or beyond the right or lower edge gets size 0 and is refused below.
	const u32 width = core::min_(size.Width, textureSize.Width - (u32)x);
	const u32 height = core::min_(size.Height, textureSize.Height - (u32)y);
	if (width == 0 || height == 0)
		return 0;

	const u8* source = static_cast<const u8*>(texture->lock(TextureLockMode::ReadOnly));
	if (!source)
		return 0;
	IImage* image = new CImage(format, core::dimension2d<u32>(width, height));
	u8* dest = static_cast<u8*>(image->lock());
	const u32 pitch = texture->getPitch();
	// Moves to the first pixel of the region: y full rows of the texture, then x pixels. The
	// size_t casts keep the products from being computed in 32 bits.
	source += (size_t)y * pitch + (size_t)x * (getBitsPerPixelFromFormat(format) / 8);
	for (u32 row = 0; row < height; ++row)
	{
		// Source and target have the same format, so this is a plain row copy. The two pointers
		// advance by their own pitch, because the rows of the texture and of the smaller image
		// differ in length.
		convertColor(source, format, (s32)width, dest, format);
		source += pitch;
		dest += image->getPitch();
	}
	image->unlock();
	texture->unlock();
	return image;
}

void CNullDriver::convertColor(const void* sP, ColorFormat sF, s32 sN, void* dP, ColorFormat dF) const
{
	CFormatConverter::convertViaFormat(sP, sF, sN, dP, dF);
}

IImage* CNullDriver::createScreenShot(ColorFormat, RenderTargetKind)
{
	return 0;
}

// ==== colour keys and normal maps ====

namespace
{
//! Locks a texture that a pixel edit may change: A1R5G5B5 or A8R8G8B8 only; logs why not.
u8* lockForEdit(ITexture* texture, TextureLockMode mode, const c8* formatMessage, const c8* lockMessage)
{
	// On success the texture stays locked and the caller must unlock it; on a null result there is
	// nothing to unlock. Passing the messages in lets the colour-key and normal-map methods report
	// under their own names.
	if (!texture)
		return 0;
	const ColorFormat format = texture->getColorFormat();
	if (format != A1R5G5B5 && format != A8R8G8B8)
	{
		os::log(formatMessage, LOG_ERROR);
		return 0;
	}
	u8* p = static_cast<u8*>(texture->lock(mode));
	if (!p)
		os::log(lockMessage, LOG_ERROR);
	return p;
}

const c8* const ColorKeyFormatMessage = "Error: Unsupported texture color format for making color key channel.";
const c8* const ColorKeyLockMessage = "Could not lock texture for making color key channel.";
} // end anonymous namespace

// Makes the texels of one colour transparent, ignoring alpha in the comparison. With the key
// 0xFF00FF00 in A8R8G8B8, the texels 0xFF00FF00 and 0x8000FF00 both match and become 0x0000FF00,
// or 0 when zeroTexels is set. The other texels keep their value.
void CNullDriver::makeColorKeyTexture(ITexture* texture, SColor color, bool zeroTexels) const
{
	u8* p = lockForEdit(texture, TextureLockMode::ReadWrite, ColorKeyFormatMessage, ColorKeyLockMessage);
	if (!p)
		return;
	const ColorFormat format = texture->getColorFormat();

	const u32 pixelSize = format == A1R5G5B5 ? 2 : 4;
	// The count comes from the pitch rather than the width, so the loops can run straight through
	// memory, padding at the row ends included.
	const u32 pixels = texture->getPitch() / pixelSize * texture->getSize().Height;
	if (format == A1R5G5B5)
	{
		// The key is reduced to the texture's own precision, so colours that differ only in the
		// lost low bits count as equal. The mask 0x7fff leaves out the single alpha bit.
		const u16 key = A8R8G8B8toA1R5G5B5(color.color);
		const u16 replacement = zeroTexels ? 0 : (u16)(key & 0x7fff);
		for (u32 i = 0; i < pixels; ++i, p += 2)
			if ((loadPixel16(p) & 0x7fff) == (key & 0x7fff))
				storePixel16(p, replacement);
	}
	else
	{
		const u32 replacement = zeroTexels ? 0 : (color.color & 0x00ffffff);
		for (u32 i = 0; i < pixels; ++i, p += 4)
			if ((loadPixel32(p) & 0x00ffffff) == (color.color & 0x00ffffff))
				storePixel32(p, replacement);
	}
	texture->unlock();
	// The smaller mipmap levels still hold the old colours, so they are rebuilt after the unlock.
	texture->regenerateMipMaps(0);
}

// Reads the key colour from one texel and passes it to makeColorKeyTexture(). The position is
// clamped to the texture: in a 64 x 64 texture, (-3, 500) reads the texel (0, 63).
void CNullDriver::makeColorKeyTextureByPosition(ITexture* texture, core::vector2d<s32> colorKeyPixelPos,
	bool zeroTexels) const
{
	const u8* p = lockForEdit(texture, TextureLockMode::ReadOnly, ColorKeyFormatMessage, ColorKeyLockMessage);
	if (!p)
		return;
	const ColorFormat format = texture->getColorFormat();

	// a position outside the texture is a caller error; read nothing outside the pixels
	const core::dimension2d<u32>& size = texture->getSize();
	if (!size.Width || !size.Height)
	{
		texture->unlock();
		return;
	}
	const u32 pixelSize = format == A1R5G5B5 ? 2 : 4;
	const u32 pitchInPixels = texture->getPitch() / pixelSize;
	const u32 x = (u32)core::clamp(colorKeyPixelPos.X, 0, size.Width ? (s32)size.Width - 1 : 0);
	const u32 y = (u32)core::clamp(colorKeyPixelPos.Y, 0, size.Height ? (s32)size.Height - 1 : 0);
	// Rows are stepped by the pitch in pixels, since a row in memory may be longer than the
	// texture is wide.
	const u8* pixel = p + ((size_t)y * pitchInPixels + x) * pixelSize;
	SColor key;
	if (format == A1R5G5B5)
		key = SColor(A1R5G5B5toA8R8G8B8((u16)(loadPixel16(pixel) & 0x7fff)) & 0x00ffffff);
	else
		key = SColor(loadPixel32(pixel) & 0x00ffffff);
	// The lock taken here is read-only and makeColorKeyTexture() takes its own for writing, so
	// this one has to be released first.
	texture->unlock();
	makeColorKeyTexture(texture, key, zeroTexels);
}

// Turns a height map into a normal map in place. For each texel it takes the neighbours left,
// right, above and below as points in space, with the scaled height as Y, and uses the cross
// product of the two differences as the normal. A larger amplitude gives steeper normals.
void CNullDriver::makeNormalMapTexture(ITexture* texture, f32 amplitude) const
{
	u8* p = lockForEdit(texture, TextureLockMode::ReadWrite,
		"Error: Unsupported texture color format for making normal map.",
		"Could not lock texture for making normal map.");
	if (!p)
		return;
	const ColorFormat format = texture->getColorFormat();

	const core::dimension2d<u32> dim = texture->getSize();
	const bool is32 = format == A8R8G8B8;
	const u32 pixelSize = is32 ? 4 : 2;
	const s32 pitch = (s32)(texture->getPitch() / pixelSize);
	const s32 height = (s32)dim.Height;
	if (pitch <= 0 || height <= 0 || dim.Width == 0)
	{
		texture->unlock();
		return;
	}
	// The two factors balance the step widths of textures that are not square. For 128 x 64, vh is
	// 0.5 and hh is 2; for a square texture both are 1.
	const f32 vh = dim.Height / (f32)dim.Width;
	const f32 hh = dim.Width / (f32)dim.Height;
	// Heights lie between 0 and 255, so after this scaling a height of 255 becomes exactly
	// amplitude.
	const f32 amp = amplitude / 255.0f;

	// heights are read from a copy, normals written in place
	core::array<u8> copy;
	copy.setUsed((u32)(pitch * height) * pixelSize);
	std::memcpy(copy.pointer(), p, copy.size());

	// Returns the height at a texel. Coordinates one step outside wrap to the opposite edge, so
	// the map also fits when tiled. A8R8G8B8 uses the red channel alone. A1R5G5B5 averages the
	// three 5-bit channels and scales by 8, so white gives (31 + 31 + 31) * 8 / 3 = 248.
	auto sample = [&](s32 x, s32 y) -> f32 {
		if (x < 0)
			x = pitch - 1;
		if (x >= pitch)
			x = 0;
		if (y < 0)
			y = height - 1;
		if (y >= height)
			y = 0;
		const u8* s = copy.pointer() + ((size_t)y * pitch + x) * pixelSize;
		if (is32)
			return (f32)((loadPixel32(s) >> 16) & 0xff);
		const u16 c = loadPixel16(s);
		return (f32)((((c >> 10) & 0x1f) + ((c >> 5) & 0x1f) + (c & 0x1f)) * 8 / 3);
	};

	for (s32 x = 0; x < pitch; ++x)
	{
		for (s32 y = 0; y < height; ++y)
		{
			const core::vector3df hl((x - 1) * hh, sample(x - 1, y) * amp, y * vh);
			const core::vector3df hr((x + 1) * hh, sample(x + 1, y) * amp, y * vh);
			const core::vector3df vu(x * hh, sample(x, is32 ? y + 1 : y - 1) * amp, (y - 1) * vh);
			const core::vector3df vd(x * hh, sample(x, is32 ? y - 1 : y + 1) * amp, (y + 1) * vh);
			core::vector3df n = (vu - vd).crossProduct(hl - hr);
			n.normalize();
			// Maps the components from -1..1 to 0..255. On a flat area the normal is (0, 1, 0),
			// which becomes (127.5, 255, 127.5).
			n = (n * 0.5f + core::vector3df(0.5f, 0.5f, 0.5f)) * 255.0f;

			u8* d = p + ((size_t)y * pitch + x) * pixelSize;
			// Y and Z change places, so the up direction ends in the blue channel: a flat area is
			// stored as red 127, green 127, blue 255. In the 32-bit format alpha keeps the
			// original height; the 16-bit format has a single alpha bit and gets full alpha
			// instead.
			if (is32)
				storePixel32(d, SColor((u32)sample(x, y), (u32)n.X, (u32)n.Z, (u32)n.Y).color);
			else
				storePixel16(d, RGBA8toA1R5G5B5((u32)n.X, (u32)n.Z, (u32)n.Y, 255));
		}
	}
	texture->unlock();
	texture->regenerateMipMaps(0);
}

// ==== render targets, view port, sizes ====

bool CNullDriver::setRenderTarget(ITexture*, bool, bool, SColor)
{
	return false;
}

// The frame buffer is selected by passing a null texture to setRenderTarget(); other kinds are
// refused. In this class the result is false in both cases.
bool CNullDriver::setRenderTargetBuffer(RenderTargetKind target, bool clearTarget, bool clearZBuffer, SColor color)
{
	if (target != RenderTargetKind::FrameBuffer)
		return false;
	return setRenderTarget(0, clearTarget, clearZBuffer, color);
}

bool CNullDriver::setRenderTargets(const core::array<IRenderTarget>&, bool, bool, SColor)
{
	return false;
}

void CNullDriver::setViewPort(const core::rect<s32>&)
{
}

const core::rect<s32>& CNullDriver::getViewPort() const
{
	return ViewPort;
}

// The view port follows the window only if it had the size of the old screen. With an 800 x 600
// screen and view port, a resize to 1024 x 768 changes both, while a 400 x 300 view port stays as
// it is. ScreenSize must be updated last, because the test needs the old value.
void CNullDriver::onResize(const core::dimension2d<u32>& size)
{
	if (ViewPort.getWidth() == (s32)ScreenSize.Width && ViewPort.getHeight() == (s32)ScreenSize.Height)
		ViewPort = core::rect<s32>(0, 0, (s32)size.Width, (s32)size.Height);
	ScreenSize = size;
}

const core::dimension2d<u32>& CNullDriver::getScreenSize() const
{
	return ScreenSize;
}

// No render target can be set in this class, so the screen is the current target.
const core::dimension2d<u32>& CNullDriver::getCurrentRenderTargetSize() const
{
	return ScreenSize;
}

ColorFormat CNullDriver::getColorFormat() const
{
	return R5G6B5;
}

core::dimension2du CNullDriver::getMaxTextureSize() const
{
	return core::dimension2du(0x10000, 0x10000);
}

// ==== drawing ====

void CNullDriver::countPrimitives(u32 vertexCount, u32 primCount, E_INDEX_TYPE iType)
{
	// A 16-bit index can address the vertices 0 to 65535, which makes 65536 the largest count that
	// fits. Beyond that the call only logs, and the primitives are still counted.
	if (iType == IndexType16 && vertexCount > 65536)
		os::log("Too many vertices for 16bit index type, render artifacts may occur.", LOG_INFORMATION);
	FramePrimitives += primCount;
}

// Tests against getMaximalPrimitiveCount(). The limit of this class is the largest u32 value, so
// the check can fail only for a driver that reports a smaller one.
bool CNullDriver::checkPrimitiveLimit(u32 prmcnt) const
{
	const u32 maximum = getMaximalPrimitiveCount();
	if (prmcnt > maximum)
	{
		core::stringc text("Could not draw triangles, too many primitives(");
		text += prmcnt;
		text += "), maxium is ";
		text += maximum;
		text += ".";
		os::log(text.c_str(), LOG_ERROR);
		return false;
	}
	return true;
}

// Draws nothing but keeps the primitive statistics.
void CNullDriver::drawVertexPrimitiveList(const void*, u32 vertexCount, const void*, u32 primCount, E_VERTEX_TYPE,
	PrimitiveType, E_INDEX_TYPE iType)
{
	countPrimitives(vertexCount, primCount, iType);
}

void CNullDriver::draw2DVertexPrimitiveList(const void*, u32 vertexCount, const void*, u32 primCount, E_VERTEX_TYPE,
	PrimitiveType, E_INDEX_TYPE iType)
{
	countPrimitives(vertexCount, primCount, iType);
}

void CNullDriver::draw3DLine(const core::vector3df&, const core::vector3df&, SColor)
{
}

// Builds three vertices that share the face normal and sends them through
// drawVertexPrimitiveList(), so the triangle is counted as one primitive.
void CNullDriver::draw3DTriangle(const core::triangle3df& triangle, SColor color)
{
	const core::vector3df normal = triangle.getNormal().normalize();
	const S3DVertex vertices[3] = {
		S3DVertex(triangle.pointA, normal, color, core::vector2df(0.0f, 0.0f)),
		S3DVertex(triangle.pointB, normal, color, core::vector2df(0.5f, 1.0f)),
		S3DVertex(triangle.pointC, normal, color, core::vector2df(1.0f, 0.0f))};
	const u16 indices[3] = {0, 1, 2};
	drawVertexPrimitiveList(vertices, 3, indices, 1, EVT_STANDARD, PrimitiveType::Triangles, IndexType16);
}

void CNullDriver::draw3DBox(const core::aabbox3d<f32>& box, SColor color)
{
	core::vector3df edges[8];
	box.getEdges(edges);
	// Index pairs of the twelve box edges: four around the odd corners, four around the even
	// corners, and four that join the two loops. The order has to fit the corner numbering of
	// getEdges().
	static const u8 lines[12][2] = {
		{5, 1}, {1, 3}, {3, 7}, {7, 5}, {0, 2}, {2, 6}, {6, 4}, {4, 0}, {1, 0}, {3, 2}, {7, 6}, {5, 4}};
	for (const u8* line : lines)
		draw3DLine(edges[line[0]], edges[line[1]], color);
}

// Draws the whole picture in white, which means without tint, and without the texture's alpha
// channel. The rectangle uses the source size, the size of the picture before any change made for
// the texture.
void CNullDriver::draw2DImage(const ITexture* texture, const core::vector2d<s32>& destPos)
{
	if (!texture)
		return;
	draw2DImageColor(texture, destPos,
		core::rect<s32>(0, 0, (s32)texture->getSourceSize().Width, (s32)texture->getSourceSize().Height), 0,
		SColor(255, 255, 255, 255), false);
}

void CNullDriver::draw2DImageColor(const ITexture*, const core::vector2d<s32>&, const core::rect<s32>&,
	const core::rect<s32>*, SColor, bool)
{
}

// A simplified version: the image is placed at the upper left corner of destRect without scaling,
// and the first of the colours tints all of it. Null colours mean opaque white. An invalid
// destRect draws nothing.
void CNullDriver::draw2DImageColors(const ITexture* texture, const core::rect<s32>& destRect,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, const SColor* const colors,
	bool useAlphaChannelOfTexture)
{
	if (destRect.isValid())
		draw2DImageColor(texture, destRect.UpperLeftCorner, sourceRect, clipRect,
			colors ? colors[0] : SColor(0xffffffff), useAlphaChannelOfTexture);
}

void CNullDriver::draw2DImageBatchRow(const ITexture* texture, const core::vector2d<s32>& pos,
	const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices, s32 kerningWidth,
	const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture)
{
	core::vector2d<s32> target(pos);
	for (u32 i = 0; i < indices.size(); ++i)
	{
		// an index outside the rectangle list is skipped rather than read
		if (indices[i] < 0 || (u32)indices[i] >= sourceRects.size())
			continue;
		const core::rect<s32>& source = sourceRects[indices[i]];
		draw2DImageColor(texture, target, source, clipRect, color, useAlphaChannelOfTexture);
		// The next image starts after the width of this one plus the kerning. From X = 10, with a
		// width of 8 and a kerning of 1, the next one starts at 19. A skipped index does not move
		// the position.
		target.X += source.getWidth() + kerningWidth;
	}
}

void CNullDriver::draw2DImageBatch(const ITexture* texture, const core::array<core::vector2d<s32> >& positions,
	const core::array<core::rect<s32> >& sourceRects, const core::rect<s32>* clipRect, SColor color,
	bool useAlphaChannelOfTexture)
{
	// Positions and rectangles belong together in pairs; entries of the longer list without a
	// partner are ignored.
	const u32 count = core::min_(positions.size(), sourceRects.size());
	for (u32 i = 0; i < count; ++i)
		draw2DImageColor(texture, positions[i], sourceRects[i], clipRect, color, useAlphaChannelOfTexture);
}

void CNullDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
	draw2DRectangleGradient(pos, color, color, color, color, clip);
}

void CNullDriver::draw2DRectangleGradient(const core::rect<s32>&, SColor, SColor, SColor, SColor,
	const core::rect<s32>*)
{
}

void CNullDriver::draw2DRectangleOutline(const core::recti& pos, SColor color)
{
	const core::vector2d<s32>& ul = pos.UpperLeftCorner;
	const core::vector2d<s32>& lr = pos.LowerRightCorner;
	// The four lines run from corner to corner around the rectangle, each starting where the last
	// one ended, so the outline is closed.
	draw2DLine(ul, core::vector2d<s32>(lr.X, ul.Y), color);
	draw2DLine(core::vector2d<s32>(lr.X, ul.Y), lr, color);
	draw2DLine(lr, core::vector2d<s32>(ul.X, lr.Y), color);
	draw2DLine(core::vector2d<s32>(ul.X, lr.Y), ul, color);
}

void CNullDriver::draw2DLine(const core::vector2d<s32>&, const core::vector2d<s32>&, SColor)
{
}

void CNullDriver::drawPixel(u32, u32, const SColor&)
{
}

// Draws a closed polygon with count corners on a circle, starting straight below the centre when Y
// points down. For count 4 and radius 10 the corners are offset by about (0, 10), (10, 0), (0,
// -10) and (-10, 0). Fewer than two corners draw nothing.
void CNullDriver::draw2DPolygon(core::vector2d<s32> center, f32 radius, SColor color, s32 count)
{
	if (count < 2)
		return;
	core::vector2d<s32> first;
	core::vector2d<s32> previous;
	for (s32 j = 0; j < count; ++j)
	{
		const f32 a = (f32)j / (f32)count * 6.2831855f;
		const core::vector2d<s32> current(center.X + (s32)(std::sin(a) * radius),
			center.Y + (s32)(std::cos(a) * radius));
		// The first corner has no predecessor, so it is only remembered; the line after the loop
		// joins the last corner to it.
		if (j == 0)
			first = current;
		else
			draw2DLine(current, previous, color);
		previous = current;
	}
	draw2DLine(previous, first, color);
}

void CNullDriver::drawStencilShadowVolume(const core::array<core::vector3df>&, bool, u32)
{
}

void CNullDriver::drawStencilShadow(bool, SColor, SColor, SColor, SColor)
{
}

void CNullDriver::clearZBuffer()
{
}

// ==== mesh buffers and hardware-buffer links ====

CNullDriver::SHWBufferLink::SHWBufferLink(const scene::IMeshBuffer* meshBuffer)
	: Buffer(meshBuffer), VertexChangeId(0), IndexChangeId(0), IdleFrames(0), VertexMapping(scene::MappingNever),
	  IndexMapping(scene::MappingNever)
{
	// The reference keeps the mesh buffer alive as long as the link exists. BufferLinks uses the
	// buffer's address as its key, so the address must not be reused by another buffer meanwhile.
	if (Buffer)
		Buffer->grab();
}

CNullDriver::SHWBufferLink::~SHWBufferLink()
{
	if (Buffer)
		Buffer->drop();
}

// Draws through a hardware-buffer link if there is one, otherwise straight from the buffer's own
// memory. The direct path treats the indices as a triangle list, so 36 indices make 12 primitives.
void CNullDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
	if (!mb)
		return;
	SHWBufferLink* link = findBufferLink(mb);
	if (link)
		drawBufferLink(link);
	else
		drawVertexPrimitiveList(mb->getVertices(), mb->getVertexCount(), mb->getIndices(), mb->getIndexCount() / 3,
			mb->getVertexType(), PrimitiveType::Triangles, mb->getIndexType());
}

void CNullDriver::drawMeshBufferNormals(const scene::IMeshBuffer* mb, f32 length, SColor color)
{
	if (!mb)
		return;
	const bool normalize = mb->getMaterial().NormalizeNormals;
	for (u32 i = 0; i < mb->getVertexCount(); ++i)
	{
		// A copy is normalised, so the mesh itself is not changed. The normals are scaled to unit
		// length only if the material asks for it; otherwise the drawn length also shows the
		// length of the stored normal.
		core::vector3df normal = mb->getNormal(i);
		if (normalize)
			normal.normalize();
		const core::vector3df& position = mb->getPosition(i);
		draw3DLine(position, position + normal * length, color);
	}
}

// A link is worth having when at least one of the two mapping hints allows it and the buffer is
// large enough. With the starting limit of 500, a buffer of 499 vertices is refused and one of 500
// accepted.
bool CNullDriver::wantsBufferLink(const scene::IMeshBuffer* mb)
{
	if (!mb)
		return false;
	if (mb->getHardwareMappingHint_Vertex() == scene::MappingNever
		&& mb->getHardwareMappingHint_Index() == scene::MappingNever)
		return false;
	return mb->getVertexCount() >= MinHardwareBufferVertexCount;
}

CNullDriver::SHWBufferLink* CNullDriver::findBufferLink(const scene::IMeshBuffer* mb)
{
	// This test comes before the lookup, so a buffer whose hints or size no longer qualify is
	// drawn directly even if a link for it still exists.
	if (!wantsBufferLink(mb))
		return 0;
	const auto found = BufferLinks.find(mb);
	if (found != BufferLinks.end())
		return found->second;
	// The null driver has no hardware buffers, so here this gives 0 and drawMeshBuffer() takes the
	// direct path. A back end that creates a link also has to enter it in BufferLinks, or it would
	// not be found the next time.
	return createBufferLink(mb);
}

bool CNullDriver::refreshBufferLink(SHWBufferLink*)
{
	return false;
}

void CNullDriver::drawBufferLink(SHWBufferLink*)
{
}

// Removes the link from the map and frees it; null is ignored. The link pointer is invalid
// afterwards.
void CNullDriver::deleteBufferLink(SHWBufferLink* link)
{
	if (!link)
		return;
	// The map entry goes first, because its key is read from the link and the link's destructor
	// may release the buffer.
	BufferLinks.erase(link->Buffer);
	delete link;
}

CNullDriver::SHWBufferLink* CNullDriver::createBufferLink(const scene::IMeshBuffer*)
{
	return 0;
}

void CNullDriver::ageBufferLinks()
{
	// every link ages once per frame; the expired ones are deleted after the walk
	core::array<SHWBufferLink*> expired;
	// A link is deleted when its count reaches 20001, about five and a half minutes at 60 frames
	// per second. The count only rises here, so a back end has to set it back to 0 whenever it
	// uses the link. Deleting within the walk would remove the entry the loop stands on.
	for (auto& entry : BufferLinks)
		if (++entry.second->IdleFrames > BufferLinkMaxIdleFrames)
			expired.pushBack(entry.second);
	for (u32 i = 0; i < expired.size(); ++i)
		deleteBufferLink(expired[i]);
}

void CNullDriver::removeHardwareBuffer(const scene::IMeshBuffer* mb)
{
	const auto found = BufferLinks.find(mb);
	if (found != BufferLinks.end())
		deleteBufferLink(found->second);
}

void CNullDriver::removeAllHardwareBuffers()
{
	// Starts again from the first entry each time, because the deletion changes the map. The loop
	// ends only because deleteBufferLink() removes the entry.
	while (!BufferLinks.empty())
		deleteBufferLink(BufferLinks.begin()->second);
}

void CNullDriver::setMinHardwareBufferVertexCount(u32 count)
{
	// The new limit applies from the next lookup. Links of buffers that now fall below it are no
	// longer returned by findBufferLink().
	MinHardwareBufferVertexCount = count;
}

scene::IMeshManipulator* CNullDriver::getMeshManipulator()
{
	return Manipulator;
}

// ==== fog and counters ====

void CNullDriver::setFog(SColor color, FogType fogType, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog)
{
	Fog.Color = color;
	Fog.Type = fogType;
	Fog.Start = start;
	Fog.End = end;
	Fog.Density = density;
	Fog.PixelFog = pixelFog;
	Fog.RangeFog = rangeFog;
}

void CNullDriver::getFog(SColor& color, FogType& fogType, f32& start, f32& end, f32& density, bool& pixelFog,
	bool& rangeFog)
{
	color = Fog.Color;
	fogType = Fog.Type;
	start = Fog.Start;
	end = Fog.End;
	density = Fog.Density;
	pixelFog = Fog.PixelFog;
	rangeFog = Fog.RangeFog;
}

s32 CNullDriver::getFPS() const
{
	// The rate is rounded up: 100 frames in a window of 1600 ms are 62.5 per second and give 63.
	// It stays the same until the next window is complete.
	return FrameCounter.getFPS();
}

u32 CNullDriver::getPrimitiveCountDrawn(u32 mode) const
{
	// Mode 0 gives the primitives of the last finished frame, mode 1 the rate per second of the
	// last complete window, and other values the total.
	return mode == 0 ? FrameCounter.getPrimitive()
		: mode == 1  ? FrameCounter.getPrimitiveAverage()
					 : FrameCounter.getPrimitiveTotal();
}

u32 CNullDriver::getMaximalPrimitiveCount() const
{
	return 0xFFFFFFFF;
}

// ==== dynamic lights ====

void CNullDriver::deleteAllDynamicLights()
{
	// Empties the list, so indices returned earlier by addDynamicLight() lose their meaning.
	DynamicLights.setUsed(0);
}

// Stores the light and returns its index. The list is not limited by
// getMaximalDynamicLightAmount(), which is 0 here, so lights can be stored and read back although
// none takes effect.
s32 CNullDriver::addDynamicLight(const SLight& light)
{
	DynamicLights.pushBack(light);
	return (s32)DynamicLights.size() - 1;
}

u32 CNullDriver::getMaximalDynamicLightAmount() const
{
	return 0;
}

u32 CNullDriver::getDynamicLightCount() const
{
	return DynamicLights.size();
}

const SLight& CNullDriver::getDynamicLight(u32 idx) const
{
	// an index out of range is a caller error: answer a default light, never read past the list
	static const SLight noLight;
	return idx < DynamicLights.size() ? DynamicLights[idx] : noLight;
}

void CNullDriver::turnLightOn(s32, bool)
{
}

// ==== material renderers ====

s32 CNullDriver::addMaterialRenderer(IMaterialRenderer* renderer, const c8* name)
{
	if (!renderer)
		return -1;
	// The index returned at the end is the place in the list, and entries are not removed before
	// the driver is destroyed, so it stays valid. Without a name, the first
	// BuiltInMaterialTypeCount entries take theirs from the built-in table by position; later ones
	// stay unnamed.
	SMaterialRenderer r;
	r.Renderer = renderer;
	if (name)
		r.Name = name;
	else if (MaterialRendererList.size() < BuiltInMaterialTypeCount)
		r.Name = BuiltInMaterialTypeNames[MaterialRendererList.size()];
	renderer->grab();
	MaterialRendererList.pushBack(r);
	return (s32)MaterialRendererList.size() - 1;
}

IMaterialRenderer* CNullDriver::getMaterialRenderer(u32 idx)
{
	return idx < MaterialRendererList.size() ? MaterialRendererList[idx].Renderer : 0;
}

u32 CNullDriver::getMaterialRendererCount() const
{
	return MaterialRendererList.size();
}

// The pointer refers to the string inside the list, so it should not be kept across a call that
// adds a renderer or changes this name.
const c8* CNullDriver::getMaterialRendererName(u32 idx) const
{
	return idx < MaterialRendererList.size() ? MaterialRendererList[idx].Name.c_str() : 0;
}

void CNullDriver::setMaterialRendererName(s32 idx, const c8* name)
{
	// Names of built-in types are fixed, so indices below BuiltInMaterialTypeCount are ignored, as
	// are a null name and an index past the end.
	if (idx < (s32)BuiltInMaterialTypeCount || idx >= (s32)MaterialRendererList.size() || !name)
		return;
	MaterialRendererList[idx].Name = name;
}

// ==== remaining services ====

const SDriverWindowData& CNullDriver::getExposedVideoData()
{
	return WindowData;
}

EDriverType CNullDriver::getDriverType() const
{
	return DRIVER_NULL;
}

IGPUProgrammingServices* CNullDriver::getGPUProgrammingServices()
{
	// The driver itself implements this interface, so the result lives exactly as long as the
	// driver.
	return this;
}

const wchar_t* CNullDriver::getName() const
{
	return L"Qelvanta NullDevice";
}

bool CNullDriver::setClipPlane(u32, const core::plane3df&, bool)
{
	return false;
}

void CNullDriver::enableClipPlane(u32, bool)
{
}

SMaterialOverride& CNullDriver::getOverrideMaterial()
{
	return OverrideMaterial;
}

// Returns the changeable copy of the 2D material. Changing it has no effect on whether it is used;
// that is the separate switch set by enableMaterial2D().
SMaterial& CNullDriver::getMaterial2D()
{
	return Material2D;
}

void CNullDriver::enableMaterial2D(bool enable)
{
	Material2DEnabled = enable;
}

core::stringc CNullDriver::getVendorInfo()
{
	return "Not available on this driver.";
}

void CNullDriver::setAmbientLight(const SColorf&)
{
}

void CNullDriver::setAllowZWriteOnTransparent(bool flag)
{
	AllowZWriteOnTransparent = flag;
}

} // end namespace video
} // end namespace qel
