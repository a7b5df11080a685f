// The OpenGL driver: the null driver's services with every drawing operation done by OpenGL's
// fixed-function pipeline on a GLX or WGL context, with the extensions the context offers.
#ifndef QEL_VIDEO_C_OPENGL_DRIVER_H_INCLUDED
#define QEL_VIDEO_C_OPENGL_DRIVER_H_INCLUDED

#include "video/CNullDriver.h"
#include "video/IMaterialRendererServices.h"
#include "video/IRenderTarget.h"
#include "video/opengl/COpenGLExtensionHandler.h"
#ifdef _WIN32
#include "video/opengl/CWGLContextWin32.h"
#else
#include "video/opengl/CGLXContext.h"
#endif
#include "SQelvantaCreationParameters.h"

#include <vector>

namespace qel
{
namespace video
{
class COpenGLTexture;
class COpenGLFBODepthTexture;

class COpenGLDriver : public CNullDriver, public IMaterialRendererServices, public COpenGLExtensionHandler
{
public:
	COpenGLDriver(const SQelvantaCreationParameters& params, io::IFileSystem* io);
	~COpenGLDriver() override;

	//! Makes the context on the window and initialises everything; false (after logging) when
	//! no context can be made.
#ifdef _WIN32
	bool initDriver(void* window);
#else
	bool initDriver(Display* display, x11::Window window, const CGLXVisualChooser* chooser);
#endif

	// ---- frame, features, transforms ----
	bool beginScene(bool backBuffer, bool zBuffer, SColor color, const SDriverWindowData& videoData,
		core::rect<s32>* sourceRect) override;
	bool endScene() override;
	bool queryFeature(DriverFeature feature) const override;
	void setTransform(TransformState state, const core::matrix4& mat) override;
	const core::matrix4& getTransform(TransformState state) const override;
	void setMaterial(const SMaterial& material) override;

	// ---- hardware buffers, occlusion queries ----
	void addOcclusionQuery(scene::ISceneNode* node, const scene::IMesh* mesh) override;
	void removeOcclusionQuery(scene::ISceneNode* node) override;
	void runOcclusionQuery(scene::ISceneNode* node, bool visible) override;
	void updateOcclusionQuery(scene::ISceneNode* node, bool block) override;
	u32 getOcclusionQueryResult(scene::ISceneNode* node) const override;

	// ---- drawing ----
	void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
		E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType) override;
	void draw2DVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
		E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType) override;
	void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) override;
	void draw2DImageColor(const ITexture* texture, const core::vector2d<s32>& destPos,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
		bool useAlphaChannelOfTexture) override;
	void draw2DImageColors(const ITexture* texture, const core::rect<s32>& destRect,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, const SColor* const colors,
		bool useAlphaChannelOfTexture) override;
	void draw2DImageBatch(const ITexture* texture, const core::array<core::vector2d<s32> >& positions,
		const core::array<core::rect<s32> >& sourceRects, const core::rect<s32>* clipRect, SColor color,
		bool useAlphaChannelOfTexture) override;
	void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip) override;
	void draw2DRectangleGradient(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
		SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip) override;
	void draw2DLine(const core::vector2d<s32>& start, const core::vector2d<s32>& end, SColor color) override;
	void drawPixel(u32 x, u32 y, const SColor& color) override;
	void drawStencilShadowVolume(const core::array<core::vector3df>& triangles, bool zfail,
		u32 debugDataVisible) override;
	void drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge, SColor leftDownEdge,
		SColor rightDownEdge) override;

	// ---- lights, fog, clip planes ----
	void setFog(SColor color, FogType fogType, f32 start, f32 end, f32 density, bool pixelFog,
		bool rangeFog) override;
	void deleteAllDynamicLights() override;
	s32 addDynamicLight(const SLight& light) override;
	u32 getMaximalDynamicLightAmount() const override;
	void turnLightOn(s32 lightIndex, bool turnOn) override;
	void setAmbientLight(const SColorf& color) override;
	bool setClipPlane(u32 index, const core::plane3df& plane, bool enable) override;
	void enableClipPlane(u32 index, bool enable) override;

	// ---- textures and render targets ----
	void removeTexture(ITexture* texture) override;
	ITexture* addRenderTargetTexture(const core::dimension2d<u32>& size, const io::path& name,
		const ColorFormat format) override;
	bool setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color) override;
	bool setRenderTargetBuffer(RenderTargetKind target, bool clearTarget, bool clearZBuffer, SColor color) override;
	bool setRenderTargets(const core::array<IRenderTarget>& targets, bool clearBackBuffer, bool clearZBuffer,
		SColor color) override;
	void setViewPort(const core::rect<s32>& area) override;
	const core::dimension2d<u32>& getCurrentRenderTargetSize() const override;

	// ---- remaining operations ----
	void onResize(const core::dimension2d<u32>& size) override;
	ColorFormat getColorFormat() const override;
	const wchar_t* getName() const override;
	u32 getMaximalPrimitiveCount() const override;
	EDriverType getDriverType() const override;
	void clearZBuffer() override;
	IImage* createScreenShot(ColorFormat format, RenderTargetKind target) override;
	core::stringc getVendorInfo() override;
	core::dimension2du getMaxTextureSize() const override;
	const SDriverWindowData& getExposedVideoData() override;

	// ---- material renderer services ----
	void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
		bool resetAllRenderstates) override;
	bool setVertexShaderConstant(const c8* name, const f32* floats, int count) override;
	bool setVertexShaderConstant(const c8* name, const bool* bools, int count) override;
	bool setVertexShaderConstant(const c8* name, const s32* ints, int count) override;
	void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount) override;
	bool setPixelShaderConstant(const c8* name, const f32* floats, int count) override;
	bool setPixelShaderConstant(const c8* name, const bool* bools, int count) override;
	bool setPixelShaderConstant(const c8* name, const s32* ints, int count) override;
	void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount) override;
	IVideoDriver* getVideoDriver() override;

	// ---- shader materials ----
	s32 addAsmMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
		IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData) override;
	s32 addProgramMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
		VertexShaderType vsCompileTarget, const c8* pixelShaderProgram, const c8* pixelShaderEntryPointName,
		PixelShaderType psCompileTarget, const c8* geometryShaderProgram, const c8* geometryShaderEntryPointName,
		GeometryShaderType gsCompileTarget, PrimitiveType inType, PrimitiveType outType, u32 verticesOut,
		IShaderConstantSetCallBack* callback, MaterialType baseMaterial, s32 userData,
		GPUShadingLanguage shadingLang) override;

	// ---- used by textures and material renderers ----
	//! Binds a texture to a stage through the stage cache; false for a stage out of range or a
	//! texture of another driver.
	bool setActiveTexture(u32 stage, const ITexture* texture);
	//! Unbinds every stage from fromStage up.
	void disableTextures(u32 fromStage = 0);
	//! Binds the cached texture of a stage again after a texture was bound behind the cache.
	void restoreStageBinding(u32 stage);
	//! True (after logging in debug builds) when OpenGL reports an error; clears the error state.
	bool testGLError(const c8* where) const;
	//! True when the bound frame buffer is complete; logs the reason otherwise.
	bool checkFBOStatus() const;
	//! A render target lets go of its depth buffer; the shared list forgets it with the last user.
	void releaseDepthTexture(COpenGLFBODepthTexture* depth);
	bool handlesSRGB() const { return SRGB; }
	u32 getDepthBits() const { return Params.depthBits; }
	//! The GLX or WGL context (window, buffers found).
	CGLContext& getContext() { return Context; }

	//! The fixed-function texture environment shared by the built-in material renderers.
	void setTextureEnvironment(u32 stage, GLint mode);

protected:
	ITexture* makeTexture(IImage* image, const io::path& name, void* mipmapData) override;
	SHWBufferLink* createBufferLink(const scene::IMeshBuffer* mb) override;
	bool refreshBufferLink(SHWBufferLink* link) override;
	void drawBufferLink(SHWBufferLink* link) override;
	void deleteBufferLink(SHWBufferLink* link) override;

private:
	struct SHWBufferLink_opengl : public SHWBufferLink
	{
		explicit SHWBufferLink_opengl(const scene::IMeshBuffer* mb)
			: SHWBufferLink(mb), VertexBuffer(0), IndexBuffer(0), VertexSize(0), IndexSize(0)
		{
		}
		GLuint VertexBuffer;
		GLuint IndexBuffer;
		u32 VertexSize;
		u32 IndexSize;
	};

	struct SUserClipPlane
	{
		core::plane3df Plane;
		bool Enabled = false;
	};

	struct SRequestedLight
	{
		SLight Light;
		s32 HardwareLightIndex = -1;
		bool DesireToBeOn = true;
	};

	enum RenderMode
	{
		ModeNone,
		Mode2D,
		Mode3D
	};

	bool initContextState();
	void genericInit();
	bool clearBuffers(bool backBuffer, bool zBuffer, bool stencil, SColor color);
	void setRenderStates3DMode();
	void setRenderStates2DMode(bool alpha, bool texture, bool alphaChannel);
	void setWrapMode(const SMaterial& material);
	void loadModelView();
	void uploadClipPlane(u32 index);
	void assignHardwareLight(u32 lightIndex);
	void getColorBuffer(const void* vertices, u32 vertexCount, E_VERTEX_TYPE vType);
	void renderArray(const void* indexList, u32 primitiveCount, PrimitiveType pType, E_INDEX_TYPE iType);
	bool uploadVertexBuffer(SHWBufferLink_opengl* link);
	bool uploadIndexBuffer(SHWBufferLink_opengl* link);
	//! Fills a buffer object (made when name is 0), growing it when bytes exceed size.
	bool uploadBuffer(GLenum target, GLuint& name, u32& size, u32 bytes, const void* data,
		scene::HardwareMapping mapping);
	//! A 2D rectangle clipped against clip and the render target; false when nothing remains.
	bool clip2D(core::rect<s32>& target, core::rect<s32>& source, const core::rect<s32>* clip) const;
	void checkDebugErrors(const c8* block) const;
	ITexture* createDepthTexture(ITexture* target, bool shared);

	SQelvantaCreationParameters Params;
	CGLContext Context;
	core::stringw Name;
	core::stringc VendorName;
	SMaterial Material, LastMaterial;
	RenderMode CurrentRenderMode;
	bool ResetRenderStates;
	bool Transformation3DChanged;
	bool SRGB;
	u8 AntiAlias;
	core::matrix4 Matrices[TransformStateCount];
	core::matrix4 TextureFlipMatrix;
	std::vector<u8> ColorBuffer;
	const ITexture* CurrentTexture[MaterialMaxTextures];
	core::array<IRenderTarget> MRTargets;
	core::array<COpenGLFBODepthTexture*> DepthTextures;
	core::array<SUserClipPlane> UserClipPlanes;
	core::array<SRequestedLight> RequestedLights;
	ColorFormat FrameBufferFormat;
	RenderTargetKind CurrentTarget;
	core::dimension2d<u32> CurrentRendertargetSize;
	ITexture* RenderTargetTexture;
};

//! Registers the 24 built-in material renderers of the OpenGL driver.
void addOpenGLMaterialRenderers(COpenGLDriver* driver);

} // end namespace video
} // end namespace qel

#endif
