// The driver that renders nothing, and the base of every back end: texture registry and
// loading, image loaders and writers, material renderers, lights, hardware-buffer links,
// occlusion queries, frame counting, fog and the 2D drawing built on a few primitives.
#ifndef QEL_VIDEO_C_NULL_DRIVER_H_INCLUDED
#define QEL_VIDEO_C_NULL_DRIVER_H_INCLUDED

#include "video/IVideoDriver.h"
#include "video/IGPUProgrammingServices.h"
#include "video/IMaterialRenderer.h"
#include "video/IImageLoader.h"
#include "video/IImageWriter.h"
#include "scene/EHardwareBufferFlags.h"
#include "video/CFrameCounter.h"

#include <map>

namespace qel
{
namespace io
{
class IFileSystem;
} // end namespace io

namespace video
{

//! Null driver and common base of the back ends.
class CNullDriver : public IVideoDriver, public IGPUProgrammingServices
{
public:
	CNullDriver(io::IFileSystem* io, const core::dimension2d<u32>& screenSize);
	~CNullDriver() override;

	// ---- frame, features, transforms ----
	bool beginScene(bool backBuffer, bool zBuffer, SColor color, const SDriverWindowData& videoData,
		core::rect<s32>* sourceRect) override;
	bool endScene() override;
	bool queryFeature(DriverFeature feature) const override;
	void disableFeature(DriverFeature feature, bool flag) override;
	const io::IAttributes& getDriverAttributes() const override;
	bool checkDriverReset() override;
	void setTransform(TransformState state, const core::matrix4& mat) override;
	const core::matrix4& getTransform(TransformState state) const override;

	// ---- image loaders and writers ----
	u32 getImageLoaderCount() const override;
	IImageLoader* getImageLoader(u32 n) override;
	u32 getImageWriterCount() const override;
	IImageWriter* getImageWriter(u32 n) override;

	void setMaterial(const SMaterial& material) override;

	// ---- texture registry ----
	ITexture* getTextureFromPath(const io::path& filename) override;
	ITexture* getTextureFromFile(io::IReadFile* file) override;
	ITexture* getTextureByIndex(u32 index) override;
	u32 getTextureCount() const override;
	void renameTexture(ITexture* texture, const io::path& newName) override;
	ITexture* addTextureBySize(const core::dimension2d<u32>& size, const io::path& name, ColorFormat format) override;
	ITexture* addTextureFromImage(const io::path& name, IImage* image, void* mipmapData) override;
	ITexture* addRenderTargetTexture(const core::dimension2d<u32>& size, const io::path& name,
		const ColorFormat format) override;
	void removeTexture(ITexture* texture) override;
	void removeAllTextures() override;

	// ---- hardware buffers and occlusion queries ----
	void removeHardwareBuffer(const scene::IMeshBuffer* mb) override;
	void removeAllHardwareBuffers() override;
	void addOcclusionQuery(scene::ISceneNode* node, const scene::IMesh* mesh) override;
	void removeOcclusionQuery(scene::ISceneNode* node) override;
	void removeAllOcclusionQueries() override;
	void runOcclusionQuery(scene::ISceneNode* node, bool visible) override;
	void runAllOcclusionQueries(bool visible) override;
	void updateOcclusionQuery(scene::ISceneNode* node, bool block) override;
	void updateAllOcclusionQueries(bool block) override;
	u32 getOcclusionQueryResult(scene::ISceneNode* node) const override;

	// ---- texture editing ----
	void makeColorKeyTexture(ITexture* texture, SColor color, bool zeroTexels) const override;
	void makeColorKeyTextureByPosition(ITexture* texture, core::vector2d<s32> colorKeyPixelPos,
		bool zeroTexels) const override;
	void makeNormalMapTexture(ITexture* texture, f32 amplitude) const override;

	// ---- render targets and view port ----
	bool setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color) override;
	bool setRenderTargetBuffer(RenderTargetKind target, bool clearTarget, bool clearZBuffer, SColor color) override;
	bool setRenderTargets(const core::array<IRenderTarget>& texture, bool clearBackBuffer, bool clearZBuffer,
		SColor color) override;
	void setViewPort(const core::rect<s32>& area) override;
	const core::rect<s32>& getViewPort() const override;

	// ---- drawing ----
	void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
		E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType) override;
	void draw2DVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
		E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType) override;
	void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) override;
	void draw3DTriangle(const core::triangle3df& triangle, SColor color) override;
	void draw3DBox(const core::aabbox3d<f32>& box, SColor color) override;
	void draw2DImage(const ITexture* texture, const core::vector2d<s32>& destPos) override;
	void draw2DImageColor(const ITexture* texture, const core::vector2d<s32>& destPos,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
		bool useAlphaChannelOfTexture) override;
	void draw2DImageColors(const ITexture* texture, const core::rect<s32>& destRect,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, const SColor* const colors,
		bool useAlphaChannelOfTexture) override;
	void draw2DImageBatchRow(const ITexture* texture, const core::vector2d<s32>& pos,
		const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices, s32 kerningWidth,
		const core::rect<s32>* clipRect, SColor color, bool useAlphaChannelOfTexture) override;
	void draw2DImageBatch(const ITexture* texture, const core::array<core::vector2d<s32> >& positions,
		const core::array<core::rect<s32> >& sourceRects, const core::rect<s32>* clipRect, SColor color,
		bool useAlphaChannelOfTexture) override;
	void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip) override;
	void draw2DRectangleGradient(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
		SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip) override;
	void draw2DRectangleOutline(const core::recti& pos, SColor color) override;
	void draw2DLine(const core::vector2d<s32>& start, const core::vector2d<s32>& end, SColor color) override;
	void drawPixel(u32 x, u32 y, const SColor& color) override;
	void draw2DPolygon(core::vector2d<s32> center, f32 radius, SColor color, s32 vertexCount) override;
	void drawStencilShadowVolume(const core::array<core::vector3df>& triangles, bool zfail,
		u32 debugDataVisible) override;
	void drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge, SColor leftDownEdge,
		SColor rightDownEdge) override;
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
	void drawMeshBufferNormals(const scene::IMeshBuffer* mb, f32 length, SColor color) override;

	// ---- fog, sizes, counters ----
	void setFog(SColor color, FogType fogType, f32 start, f32 end, f32 density, bool pixelFog,
		bool rangeFog) override;
	void getFog(SColor& color, FogType& fogType, f32& start, f32& end, f32& density, bool& pixelFog,
		bool& rangeFog) override;
	ColorFormat getColorFormat() const override;
	const core::dimension2d<u32>& getScreenSize() const override;
	const core::dimension2d<u32>& getCurrentRenderTargetSize() const override;
	s32 getFPS() const override;
	u32 getPrimitiveCountDrawn(u32 mode) const override;

	// ---- dynamic lights ----
	void deleteAllDynamicLights() override;
	s32 addDynamicLight(const SLight& light) override;
	u32 getMaximalDynamicLightAmount() const override;
	u32 getDynamicLightCount() const override;
	const SLight& getDynamicLight(u32 idx) const override;
	void turnLightOn(s32 lightIndex, bool turnOn) override;

	const wchar_t* getName() const override;
	void addExternalImageLoader(IImageLoader* loader) override;
	void addExternalImageWriter(IImageWriter* writer) override;
	u32 getMaximalPrimitiveCount() const override;
	void setTextureCreationFlag(TextureCreationFlag flag, bool enabled) override;
	bool getTextureCreationFlag(TextureCreationFlag flag) const override;

	// ---- images ----
	IImage* createImageFromPath(const io::path& filename) override;
	IImage* createImageFromFile(io::IReadFile* file) override;
	bool writeImageToPath(IImage* image, const io::path& filename, u32 param) override;
	bool writeImageToFile(IImage* image, io::IWriteFile* file, u32 param) override;
	IImage* createImageFromData(ColorFormat format, const core::dimension2d<u32>& size, void* data,
		bool ownForeignMemory, bool deleteMemory) override;
	IImage* createImage(ColorFormat format, const core::dimension2d<u32>& size) override;
	IImage* createImageConverted(ColorFormat format, IImage* imageToCopy) override;
	IImage* createImageFromRegion(IImage* imageToCopy, const core::vector2d<s32>& pos,
		const core::dimension2d<u32>& size) override;
	IImage* createImageFromTexture(ITexture* texture, const core::vector2d<s32>& pos,
		const core::dimension2d<u32>& size) override;

	void onResize(const core::dimension2d<u32>& size) override;

	// ---- material renderers and material attributes ----
	s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name) override;
	IMaterialRenderer* getMaterialRenderer(u32 idx) override;
	u32 getMaterialRendererCount() const override;
	const c8* getMaterialRendererName(u32 idx) const override;
	void setMaterialRendererName(s32 idx, const c8* name) override;
	io::IAttributes* createAttributesFromMaterial(const SMaterial& material,
		io::SAttributeReadWriteOptions* options) override;
	void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) override;

	// ---- remaining services ----
	const SDriverWindowData& getExposedVideoData() override;
	EDriverType getDriverType() const override;
	IGPUProgrammingServices* getGPUProgrammingServices() override;
	scene::IMeshManipulator* getMeshManipulator() override;
	void clearZBuffer() override;
	IImage* createScreenShot(ColorFormat format, RenderTargetKind target) override;
	ITexture* findTexture(const io::path& filename) override;
	bool setClipPlane(u32 index, const core::plane3df& plane, bool enable) override;
	void enableClipPlane(u32 index, bool enable) override;
	void setMinHardwareBufferVertexCount(u32 count) override;
	SMaterialOverride& getOverrideMaterial() override;
	SMaterial& getMaterial2D() override;
	void enableMaterial2D(bool enable) override;
	core::stringc getVendorInfo() override;
	void setAmbientLight(const SColorf& color) override;
	void setAllowZWriteOnTransparent(bool flag) override;
	core::dimension2du getMaxTextureSize() const override;
	void convertColor(const void* sP, ColorFormat sF, s32 sN, void* dP, ColorFormat dF) const override;

	// ---- shader materials (the null driver has none) ----
	s32 addProgramMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
		VertexShaderType vsCompileTarget, const c8* pixelShaderProgram, const c8* pixelShaderEntryPointName,
		PixelShaderType psCompileTarget, const c8* geometryShaderProgram, const c8* geometryShaderEntryPointName,
		GeometryShaderType gsCompileTarget, PrimitiveType inType, PrimitiveType outType, u32 verticesOut,
		IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData,
		GPUShadingLanguage shadingLang) override;
	s32 addProgramMaterialFromFiles(const io::path& vertexShaderProgramFileName,
		const c8* vertexShaderEntryPointName, VertexShaderType vsCompileTarget,
		const io::path& pixelShaderProgramFileName, const c8* pixelShaderEntryPointName,
		PixelShaderType psCompileTarget, const io::path& geometryShaderProgramFileName,
		const c8* geometryShaderEntryPointName, GeometryShaderType gsCompileTarget, PrimitiveType inType,
		PrimitiveType outType, u32 verticesOut, IShaderConstantSetCallBack* callback, MaterialType baseMaterial,
		s32 userData, GPUShadingLanguage shadingLang) override;
	s32 addProgramMaterialFromFiles(io::IReadFile* vertexShaderProgram, const c8* vertexShaderEntryPointName,
		VertexShaderType vsCompileTarget, io::IReadFile* pixelShaderProgram, const c8* pixelShaderEntryPointName,
		PixelShaderType psCompileTarget, io::IReadFile* geometryShaderProgram,
		const c8* geometryShaderEntryPointName, GeometryShaderType gsCompileTarget, PrimitiveType inType,
		PrimitiveType outType, u32 verticesOut, IShaderConstantSetCallBack* callback, MaterialType baseMaterial,
		s32 userData, GPUShadingLanguage shadingLang) override;
	s32 addAsmMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
		IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData) override;
	s32 addAsmMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
		IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData) override;
	s32 addAsmMaterialFromFiles(const io::path& vertexShaderProgramFileName,
		const io::path& pixelShaderProgramFileName, IShaderConstantSetCallBack* callback,
		MaterialType baseMaterial, s32 userData) override;

	//! The old render-target call: forwards to addRenderTargetTexture; the caller owns a reference.
	virtual ITexture* createRenderTargetTexture(const core::dimension2d<u32>& size, const c8* name = 0);

	//! A texture that carries only a name (what the null driver makes of every image).
	class SDummyTexture : public ITexture
	{
	public:
		explicit SDummyTexture(const io::path& name)
			: ITexture(name), Size(0, 0)
		{
		}

		void* lock(TextureLockMode, u32) override
		{
			return 0;
		}
		void unlock() override
		{
		}
		const core::dimension2d<u32>& getSourceSize() const override
		{
			return Size;
		}
		const core::dimension2d<u32>& getSize() const override
		{
			return Size;
		}
		EDriverType getDriverType() const override
		{
			return DRIVER_NULL;
		}
		ColorFormat getColorFormat() const override
		{
			return A1R5G5B5;
		}
		u32 getPitch() const override
		{
			return 0;
		}
		void regenerateMipMaps(void*) override
		{
		}

	private:
		core::dimension2d<u32> Size;
	};

	//! A mesh buffer's copy on the back end's side; back ends derive their own record.
	struct SHWBufferLink
	{
		explicit SHWBufferLink(const scene::IMeshBuffer* meshBuffer);
		virtual ~SHWBufferLink();

		//! The buffer (one reference).
		const scene::IMeshBuffer* Buffer;
		//! Change counters of the buffer at the last upload.
		u32 VertexChangeId;
		u32 IndexChangeId;
		//! Frames since the link was last drawn.
		u32 IdleFrames;
		//! Mapping hints at the last upload.
		scene::HardwareMapping VertexMapping;
		scene::HardwareMapping IndexMapping;
	};

protected:
	//! An occlusion query; queries are identified by their node.
	struct SOccQuery
	{
		SOccQuery(scene::ISceneNode* node, const scene::IMesh* mesh);
		SOccQuery(const SOccQuery& other);
		SOccQuery& operator=(const SOccQuery& other);
		~SOccQuery();

		scene::ISceneNode* Node;
		const scene::IMesh* Mesh;
		void* Handle;
		u32 Result;
		u32 RunCount;
	};

	//! A registered material renderer with its name.
	struct SMaterialRenderer
	{
		core::stringc Name;
		IMaterialRenderer* Renderer;
	};

	// ---- hooks for the back ends ----
	//! The link of a qualifying buffer (created on first use), or null.
	virtual SHWBufferLink* findBufferLink(const scene::IMeshBuffer* mb);
	//! Uploads a buffer again when its change counters moved; the null driver has nothing to do.
	virtual bool refreshBufferLink(SHWBufferLink* link);
	//! Draws a link.
	virtual void drawBufferLink(SHWBufferLink* link);
	//! Removes and destroys a link.
	virtual void deleteBufferLink(SHWBufferLink* link);
	//! Makes, uploads and registers a link; the null driver makes none.
	virtual SHWBufferLink* createBufferLink(const scene::IMeshBuffer* mb);
	//! Ages every link and deletes those idle for more than 20000 frames.
	virtual void ageBufferLinks();
	//! True when a buffer should live on the back end's side.
	virtual bool wantsBufferLink(const scene::IMeshBuffer* mb);
	//! Turns an image into a texture of this driver (one reference for the caller).
	virtual ITexture* makeTexture(IImage* image, const io::path& name, void* mipmapData);

	//! Loads a texture from an open file (one reference for the caller), or null.
	ITexture* loadTexture(io::IReadFile* file);
	//! Index of the first registry entry whose lookup name is not below internalName.
	u32 findRegistryPlace(const io::path& internalName) const;
	//! Registers a texture (one reference) and keeps the registry sorted.
	void addTexture(ITexture* texture);
	//! Whether a texture of that size can be made: a side of 0 cannot (logged), as there is no
	//! texel to read.
	static bool isTextureSizeUsable(const core::dimension2d<u32>& size);
	//! Releases every texture.
	void deleteAllTextures();
	//! False, with a log line, when count exceeds getMaximalPrimitiveCount.
	bool checkPrimitiveLimit(u32 prmcnt) const;
	//! Logs the 16-bit index warning and counts the primitives of a draw.
	void countPrimitives(u32 vertexCount, u32 primCount, E_INDEX_TYPE iType);
	//! Index of node's occlusion query, or -1.
	s32 findOcclusionQuery(const scene::ISceneNode* node) const;
	//! Reads a whole file into a zero-terminated text; false for an empty file.
	static bool readProgramText(io::IReadFile* file, core::array<c8>& text);

	//! A registry entry, ordered by the texture's lookup name.
	struct SSurface
	{
		ITexture* Surface;

		bool operator<(const SSurface& other) const
		{
			return Surface->getName() < other.Surface->getName();
		}
	};

	core::array<SSurface> TextureRegistry;
	core::array<SOccQuery> OcclusionQueryList;
	core::array<IImageLoader*> ImageLoaders;
	core::array<IImageWriter*> ImageWriters;
	core::array<SLight> DynamicLights;
	core::array<SMaterialRenderer> MaterialRendererList;
	//! Links by mesh buffer (entries are removed one by one, which the engine's map cannot do).
	std::map<const scene::IMeshBuffer*, SHWBufferLink*> BufferLinks;
	io::IFileSystem* FileSystem;
	scene::IMeshManipulator* Manipulator;
	core::rect<s32> ViewPort;
	core::dimension2d<u32> ScreenSize;
	core::matrix4 NullTransform;
	CFrameCounter FrameCounter;
	u32 FramePrimitives;
	u32 MinHardwareBufferVertexCount;
	u32 CreationFlags;
	SDriverWindowData WindowData;
	io::IAttributes* DriverAttributes;
	SMaterialOverride OverrideMaterial;
	SMaterial Material2D;
	SMaterial DefaultMaterial2D;
	bool Material2DEnabled;

	struct SFog
	{
		SColor Color;
		FogType Type;
		f32 Start;
		f32 End;
		f32 Density;
		bool PixelFog;
		bool RangeFog;
	} Fog;

	bool AllowZWriteOnTransparent;
	bool FeatureSwitches[DriverFeatureCount];
};

//! Creates the null driver with the 24 built-in material types registered.
IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<u32>& screenSize);

} // end namespace video
} // end namespace qel

#endif
