// The video driver: every renderer of the engine is reached through this interface.
#ifndef QEL_I_VIDEO_DRIVER_H_INCLUDED
#define QEL_I_VIDEO_DRIVER_H_INCLUDED

#include "IReferenceCounted.h"
#include "EDriverTypes.h"
#include "core/qelArray.h"
#include "core/matrix4.h"
#include "core/plane3d.h"
#include "core/triangle3d.h"
#include "core/aabbox3d.h"
#include "core/rect.h"
#include "video/SColor.h"
#include "video/SMaterial.h"
#include "video/SMaterialOverride.h"
#include "video/SLight.h"
#include "video/ITexture.h"
#include "video/IImage.h"
#include "video/IRenderTarget.h"
#include "video/EDriverFeatures.h"
#include "video/EPrimitiveTypes.h"
#include "video/EIndexTypes.h"
#include "video/S3DVertex.h"
#include "video/SDriverWindowData.h"

namespace qel
{
namespace io
{
class IAttributes;
struct SAttributeReadWriteOptions;
class IReadFile;
class IWriteFile;
} // end namespace io

namespace scene
{
class IMeshBuffer;
class IMesh;
class IMeshManipulator;
class ISceneNode;
} // end namespace scene

namespace video
{
class IImageLoader;
class IImageWriter;
class IMaterialRenderer;
class IGPUProgrammingServices;

//! Transformation matrices a driver keeps.
enum class TransformState : s32
{
	View = 0,
	World = 1,
	Projection = 2,
	Texture0 = 3,
	Texture1 = 4,
	Texture2 = 5,
	Texture3 = 6
};

//! Number of transformation states.
constexpr u32 TransformStateCount = 7;

//! Fog falloff.
enum class FogType : s32
{
	Exp = 0,
	Linear = 1,
	Exp2 = 2
};

//! File names of the fog kinds, closed by a null entry.
inline const c8* const FogTypeNames[] = {"FogExp", "FogLinear", "FogExp2", 0};

//! A renderer: textures, materials, transforms, lights and drawing.
class IVideoDriver : public virtual IReferenceCounted
{
public:
	//! Starts a frame, clearing the back buffer to color and the depth buffer as asked.
	virtual bool beginScene(bool backBuffer = true, bool zBuffer = true, SColor color = SColor(255, 0, 0, 0),
		const SDriverWindowData& videoData = SDriverWindowData(), core::rect<s32>* sourceRect = 0) = 0;
	//! Ends and presents a frame; counts frames and primitives.
	virtual bool endScene() = 0;
	//! True when the driver supports the feature and it is not switched off.
	virtual bool queryFeature(DriverFeature feature) const = 0;
	//! Switches a feature off (flag true) or back on.
	virtual void disableFeature(DriverFeature feature, bool flag = true) = 0;
	//! Limits and version of the driver as attributes ("MaxTextures", ...).
	virtual const io::IAttributes& getDriverAttributes() const = 0;
	//! True when the device lost its rendering resources.
	virtual bool checkDriverReset() = 0;
	//! Sets a transformation matrix.
	virtual void setTransform(TransformState state, const core::matrix4& mat) = 0;
	//! The matrix of a transformation state.
	virtual const core::matrix4& getTransform(TransformState state) const = 0;
	//! Number of image loaders.
	virtual u32 getImageLoaderCount() const = 0;
	//! Image loader n, or null.
	virtual IImageLoader* getImageLoader(u32 n) = 0;
	//! Number of image writers.
	virtual u32 getImageWriterCount() const = 0;
	//! Image writer n, or null.
	virtual IImageWriter* getImageWriter(u32 n) = 0;
	//! Makes material the current one.
	virtual void setMaterial(const SMaterial& material) = 0;
	//! The texture of a file, loaded on first request; owned by the driver.
	virtual ITexture* getTextureFromPath(const io::path& filename) = 0;
	//! The texture of an open file, loaded on first request; owned by the driver.
	virtual ITexture* getTextureFromFile(io::IReadFile* file) = 0;
	//! Texture at index in the name-sorted registry, or null.
	virtual ITexture* getTextureByIndex(u32 index) = 0;
	//! Number of textures.
	virtual u32 getTextureCount() const = 0;
	//! Renames a texture.
	virtual void renameTexture(ITexture* texture, const io::path& newName) = 0;
	//! A new empty texture of the given size and format; owned by the driver.
	virtual ITexture* addTextureBySize(const core::dimension2d<u32>& size, const io::path& name,
		ColorFormat format = A8R8G8B8) = 0;
	//! A new texture from an image; owned by the driver.
	virtual ITexture* addTextureFromImage(const io::path& name, IImage* image, void* mipmapData = 0) = 0;
	//! A new render-target texture, or null when the driver has none.
	virtual ITexture* addRenderTargetTexture(const core::dimension2d<u32>& size, const io::path& name = "rt",
		const ColorFormat format = Unknown) = 0;
	//! Drops a texture from the registry.
	virtual void removeTexture(ITexture* texture) = 0;
	//! Drops all textures.
	virtual void removeAllTextures() = 0;
	//! Deletes the hardware buffer of a mesh buffer.
	virtual void removeHardwareBuffer(const scene::IMeshBuffer* mb) = 0;
	//! Deletes all hardware buffers.
	virtual void removeAllHardwareBuffers() = 0;
	//! Registers an occlusion query for node (mesh null: the node's own mesh).
	virtual void addOcclusionQuery(scene::ISceneNode* node, const scene::IMesh* mesh = 0) = 0;
	//! Removes the occlusion query of node.
	virtual void removeOcclusionQuery(scene::ISceneNode* node) = 0;
	//! Removes all occlusion queries.
	virtual void removeAllOcclusionQueries() = 0;
	//! Draws the query geometry of node (invisibly unless visible).
	virtual void runOcclusionQuery(scene::ISceneNode* node, bool visible = false) = 0;
	//! Runs every occlusion query.
	virtual void runAllOcclusionQueries(bool visible = false) = 0;
	//! Fetches the result of node's query (waiting when block).
	virtual void updateOcclusionQuery(scene::ISceneNode* node, bool block = true) = 0;
	//! Fetches all results and drops queries that stopped running.
	virtual void updateAllOcclusionQueries(bool block = true) = 0;
	//! Samples that passed in node's last query; 0xFFFFFFFF without a result.
	virtual u32 getOcclusionQueryResult(scene::ISceneNode* node) const = 0;
	//! Makes texels of color transparent (or zero).
	virtual void makeColorKeyTexture(ITexture* texture, SColor color, bool zeroTexels = false) const = 0;
	//! Makes texels of the colour at position transparent (or zero).
	virtual void makeColorKeyTextureByPosition(ITexture* texture, core::vector2d<s32> colorKeyPixelPos,
		bool zeroTexels = false) const = 0;
	//! Turns a height map texture into a normal map in place.
	virtual void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const = 0;
	//! Renders into texture (null: the frame buffer).
	virtual bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
		SColor color = SColor(0, 0, 0, 0)) = 0;
	//! Renders into a frame-buffer kind.
	virtual bool setRenderTargetBuffer(RenderTargetKind target, bool clearTarget = true, bool clearZBuffer = true,
		SColor color = SColor(0, 0, 0, 0)) = 0;
	//! Renders into several targets at once.
	virtual bool setRenderTargets(const core::array<IRenderTarget>& texture, bool clearBackBuffer = true,
		bool clearZBuffer = true, SColor color = SColor(0, 0, 0, 0)) = 0;
	//! Sets the area drawn into.
	virtual void setViewPort(const core::rect<s32>& area) = 0;
	//! The area drawn into.
	virtual const core::rect<s32>& getViewPort() const = 0;
	//! Draws a vertex list as primitives of the given kind.
	virtual void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
		u32 primCount, E_VERTEX_TYPE vType = EVT_STANDARD, PrimitiveType pType = PrimitiveType::Triangles,
		E_INDEX_TYPE iType = IndexType16) = 0;
	//! Draws a vertex list in 2D (positions are screen coordinates).
	virtual void draw2DVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
		u32 primCount, E_VERTEX_TYPE vType = EVT_STANDARD, PrimitiveType pType = PrimitiveType::Triangles,
		E_INDEX_TYPE iType = IndexType16) = 0;
	//! Draws a 3D line with the current world transform.
	virtual void draw3DLine(const core::vector3df& start, const core::vector3df& end,
		SColor color = SColor(255, 255, 255, 255)) = 0;
	//! Draws a 3D triangle.
	virtual void draw3DTriangle(const core::triangle3df& triangle, SColor color = SColor(255, 255, 255, 255)) = 0;
	//! Draws the 12 edges of a box.
	virtual void draw3DBox(const core::aabbox3d<f32>& box, SColor color = SColor(255, 255, 255, 255)) = 0;
	//! Draws a whole texture at destPos.
	virtual void draw2DImage(const ITexture* texture, const core::vector2d<s32>& destPos) = 0;
	//! Draws sourceRect of a texture at destPos, tinted by color.
	virtual void draw2DImageColor(const ITexture* texture, const core::vector2d<s32>& destPos,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0,
		SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) = 0;
	//! Draws sourceRect of a texture into destRect with corner colours.
	virtual void draw2DImageColors(const ITexture* texture, const core::rect<s32>& destRect,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0, const SColor* const colors = 0,
		bool useAlphaChannelOfTexture = false) = 0;
	//! Draws the source rectangles named by indices in a row from pos.
	virtual void draw2DImageBatchRow(const ITexture* texture, const core::vector2d<s32>& pos,
		const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices, s32 kerningWidth = 0,
		const core::rect<s32>* clipRect = 0, SColor color = SColor(255, 255, 255, 255),
		bool useAlphaChannelOfTexture = false) = 0;
	//! Draws each source rectangle at its position.
	virtual void draw2DImageBatch(const ITexture* texture, const core::array<core::vector2d<s32> >& positions,
		const core::array<core::rect<s32> >& sourceRects, const core::rect<s32>* clipRect = 0,
		SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) = 0;
	//! Fills a rectangle with one colour.
	virtual void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = 0) = 0;
	//! Fills a rectangle with a gradient between its corner colours.
	virtual void draw2DRectangleGradient(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
		SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip = 0) = 0;
	//! Draws the outline of a rectangle.
	virtual void draw2DRectangleOutline(const core::recti& pos, SColor color = SColor(255, 255, 255, 255)) = 0;
	//! Draws a 2D line.
	virtual void draw2DLine(const core::vector2d<s32>& start, const core::vector2d<s32>& end,
		SColor color = SColor(255, 255, 255, 255)) = 0;
	//! Sets one pixel.
	virtual void drawPixel(u32 x, u32 y, const SColor& color) = 0;
	//! Draws a regular polygon outline.
	virtual void draw2DPolygon(core::vector2d<s32> center, f32 radius, SColor color = SColor(100, 255, 255, 255),
		s32 vertexCount = 10) = 0;
	//! Draws a shadow volume into the stencil buffer.
	virtual void drawStencilShadowVolume(const core::array<core::vector3df>& triangles, bool zfail = true,
		u32 debugDataVisible = 0) = 0;
	//! Fills the stencilled screen area with the shadow colours.
	virtual void drawStencilShadow(bool clearStencilBuffer = false,
		SColor leftUpEdge = SColor(255, 0, 0, 0), SColor rightUpEdge = SColor(255, 0, 0, 0),
		SColor leftDownEdge = SColor(255, 0, 0, 0), SColor rightDownEdge = SColor(255, 0, 0, 0)) = 0;
	//! Draws a mesh buffer (through a hardware buffer when it qualifies).
	virtual void drawMeshBuffer(const scene::IMeshBuffer* mb) = 0;
	//! Draws the normals of a mesh buffer as lines.
	virtual void drawMeshBufferNormals(const scene::IMeshBuffer* mb, f32 length = 10.f,
		SColor color = 0xffffffff) = 0;
	//! Sets the fog.
	virtual void setFog(SColor color = SColor(0, 255, 255, 255), FogType fogType = FogType::Linear,
		f32 start = 50.0f, f32 end = 100.0f, f32 density = 0.01f, bool pixelFog = false,
		bool rangeFog = false) = 0;
	//! Reads the fog.
	virtual void getFog(SColor& color, FogType& fogType, f32& start, f32& end, f32& density, bool& pixelFog,
		bool& rangeFog) = 0;
	//! Colour format of the frame buffer.
	virtual ColorFormat getColorFormat() const = 0;
	//! Size of the screen or window.
	virtual const core::dimension2d<u32>& getScreenSize() const = 0;
	//! Size of the current render target.
	virtual const core::dimension2d<u32>& getCurrentRenderTargetSize() const = 0;
	//! Frames per second, updated every 1.5 seconds.
	virtual s32 getFPS() const = 0;
	//! Primitives drawn: 0 last frame, 1 average per second, other total.
	virtual u32 getPrimitiveCountDrawn(u32 mode = 0) const = 0;
	//! Removes all dynamic lights.
	virtual void deleteAllDynamicLights() = 0;
	//! Adds a dynamic light; answers its index.
	virtual s32 addDynamicLight(const SLight& light) = 0;
	//! Number of lights the back end can use at once.
	virtual u32 getMaximalDynamicLightAmount() const = 0;
	//! Number of dynamic lights.
	virtual u32 getDynamicLightCount() const = 0;
	//! The dynamic light at index.
	virtual const SLight& getDynamicLight(u32 idx) const = 0;
	//! Switches a dynamic light on or off.
	virtual void turnLightOn(s32 lightIndex, bool turnOn) = 0;
	//! Name of the driver.
	virtual const wchar_t* getName() const = 0;
	//! Adds an image loader, tried before all earlier ones.
	virtual void addExternalImageLoader(IImageLoader* loader) = 0;
	//! Adds an image writer, tried before all earlier ones.
	virtual void addExternalImageWriter(IImageWriter* writer) = 0;
	//! Largest primitive count of one draw.
	virtual u32 getMaximalPrimitiveCount() const = 0;
	//! Sets or clears texture-creation flag bits.
	virtual void setTextureCreationFlag(TextureCreationFlag flag, bool enabled = true) = 0;
	//! True when any bit of flag is set.
	virtual bool getTextureCreationFlag(TextureCreationFlag flag) const = 0;
	//! Loads an image from a file; the caller owns it.
	virtual IImage* createImageFromPath(const io::path& filename) = 0;
	//! Loads an image from an open file; the caller owns it.
	virtual IImage* createImageFromFile(io::IReadFile* file) = 0;
	//! Writes an image to a file; param is writer-specific.
	virtual bool writeImageToPath(IImage* image, const io::path& filename, u32 param = 0) = 0;
	//! Writes an image to an open file.
	virtual bool writeImageToFile(IImage* image, io::IWriteFile* file, u32 param = 0) = 0;
	//! An image over data (adopted or copied); the caller owns it.
	virtual IImage* createImageFromData(ColorFormat format, const core::dimension2d<u32>& size, void* data,
		bool ownForeignMemory = false, bool deleteMemory = true) = 0;
	//! An empty image; the caller owns it.
	virtual IImage* createImage(ColorFormat format, const core::dimension2d<u32>& size) = 0;
	//! A converted copy of an image (deprecated).
	virtual IImage* createImageConverted(ColorFormat format, IImage* imageToCopy) = 0;
	//! A copy of part of an image (deprecated).
	virtual IImage* createImageFromRegion(IImage* imageToCopy, const core::vector2d<s32>& pos,
		const core::dimension2d<u32>& size) = 0;
	//! A copy of part of a texture's pixels.
	virtual IImage* createImageFromTexture(ITexture* texture, const core::vector2d<s32>& pos,
		const core::dimension2d<u32>& size) = 0;
	//! Follows a change of the window size.
	virtual void onResize(const core::dimension2d<u32>& size) = 0;
	//! Registers a material renderer; answers the new material type or -1.
	virtual s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = 0) = 0;
	//! The renderer of a material type, or null.
	virtual IMaterialRenderer* getMaterialRenderer(u32 idx) = 0;
	//! Number of material renderers.
	virtual u32 getMaterialRendererCount() const = 0;
	//! Name of a material renderer, or null.
	virtual const c8* getMaterialRendererName(u32 idx) const = 0;
	//! Renames a renderer added at run time (built-in names stay).
	virtual void setMaterialRendererName(s32 idx, const c8* name) = 0;
	//! The material as a new attribute set; the caller owns it.
	virtual io::IAttributes* createAttributesFromMaterial(const SMaterial& material,
		io::SAttributeReadWriteOptions* options = 0) = 0;
	//! Reads a material from attributes.
	virtual void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) = 0;
	//! The window-system handles of the driver.
	virtual const SDriverWindowData& getExposedVideoData() = 0;
	//! Type of the driver.
	virtual EDriverType getDriverType() const = 0;
	//! Shader material creation.
	virtual IGPUProgrammingServices* getGPUProgrammingServices() = 0;
	//! The mesh manipulator.
	virtual scene::IMeshManipulator* getMeshManipulator() = 0;
	//! Clears the depth buffer.
	virtual void clearZBuffer() = 0;
	//! An image of the frame buffer, or null; the caller owns it.
	virtual IImage* createScreenShot(ColorFormat format = Unknown,
		RenderTargetKind target = RenderTargetKind::FrameBuffer) = 0;
	//! The texture of that name, or null (no loading).
	virtual ITexture* findTexture(const io::path& filename) = 0;
	//! Sets a user clip plane; false when the driver has none.
	virtual bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) = 0;
	//! Enables a user clip plane.
	virtual void enableClipPlane(u32 index, bool enable) = 0;
	//! Smallest vertex count that gets a hardware buffer.
	virtual void setMinHardwareBufferVertexCount(u32 count) = 0;
	//! The override material (writable).
	virtual SMaterialOverride& getOverrideMaterial() = 0;
	//! The material used for 2D drawing when enabled (writable).
	virtual SMaterial& getMaterial2D() = 0;
	//! Uses getMaterial2D for 2D drawing.
	virtual void enableMaterial2D(bool enable = true) = 0;
	//! Vendor of the graphics hardware.
	virtual core::stringc getVendorInfo() = 0;
	//! Sets the global ambient light.
	virtual void setAmbientLight(const SColorf& color) = 0;
	//! Lets transparent materials write depth.
	virtual void setAllowZWriteOnTransparent(bool flag) = 0;
	//! Largest texture size.
	virtual core::dimension2du getMaxTextureSize() const = 0;
	//! Converts count pixels between colour formats.
	virtual void convertColor(const void* sP, ColorFormat sF, s32 sN, void* dP, ColorFormat dF) const = 0;

	//! Draws an indexed triangle list of standard vertices.
	void drawIndexedTriangleList(const S3DVertex* vertices, u32 vertexCount, const u16* indexList, u32 triangleCount)
	{
		drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_STANDARD, PrimitiveType::Triangles,
			IndexType16);
	}
	//! Draws an indexed triangle list of two-coordinate vertices.
	void drawIndexedTriangleList(const S3DVertex2TCoords* vertices, u32 vertexCount, const u16* indexList,
		u32 triangleCount)
	{
		drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_2TCOORDS, PrimitiveType::Triangles,
			IndexType16);
	}
	//! Draws an indexed triangle list of tangent vertices.
	void drawIndexedTriangleList(const S3DVertexTangents* vertices, u32 vertexCount, const u16* indexList,
		u32 triangleCount)
	{
		drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_TANGENTS, PrimitiveType::Triangles,
			IndexType16);
	}
	//! Draws an indexed triangle fan of standard vertices.
	void drawIndexedTriangleFan(const S3DVertex* vertices, u32 vertexCount, const u16* indexList, u32 triangleCount)
	{
		drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_STANDARD, PrimitiveType::TriangleFan,
			IndexType16);
	}
	//! Draws an indexed triangle fan of two-coordinate vertices.
	void drawIndexedTriangleFan(const S3DVertex2TCoords* vertices, u32 vertexCount, const u16* indexList,
		u32 triangleCount)
	{
		drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_2TCOORDS, PrimitiveType::TriangleFan,
			IndexType16);
	}
	//! Draws an indexed triangle fan of tangent vertices.
	void drawIndexedTriangleFan(const S3DVertexTangents* vertices, u32 vertexCount, const u16* indexList,
		u32 triangleCount)
	{
		drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_TANGENTS, PrimitiveType::TriangleFan,
			IndexType16);
	}
};

} // end namespace video
} // end namespace qel

#endif
