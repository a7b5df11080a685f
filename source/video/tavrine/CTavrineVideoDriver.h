// The Tavrine driver: the null driver's services with the software pipeline behind every
// drawing operation, rendering into an A8R8G8B8 back buffer that an image presenter shows.
#ifndef QEL_VIDEO_C_TAVRINE_VIDEO_DRIVER_H_INCLUDED
#define QEL_VIDEO_C_TAVRINE_VIDEO_DRIVER_H_INCLUDED

#include "video/CSoftwareDriverBase.h"
#include "video/IImagePresenter.h"
#include "video/tavrine/CTavrineRenderer.h"
#include "SQelvantaCreationParameters.h"

namespace qel
{
namespace video
{
// Sends 2D and 3D drawing through one CTavrineRenderer held by value, whose depth and stencil
// buffers the two public accessors expose. Transforms, material, fog, lights and view port are set
// by calls separate from the drawing ones, so a setter has to come before the draws it is meant
// for. Protected hooks let the software base create textures and report a change of back buffer.
class CImage;

class CTavrineVideoDriver : public CSoftwareDriverBase
{
public:
	CTavrineVideoDriver(const SQelvantaCreationParameters& params, io::IFileSystem* io, IImagePresenter* presenter);
	~CTavrineVideoDriver() override;

	bool beginScene(bool backBuffer, bool zBuffer, SColor color, const SDriverWindowData& videoData,
		core::rect<s32>* sourceRect) override;
	bool endScene() override;
	IImage* createScreenShot(ColorFormat format, RenderTargetKind target) override;
	void onResize(const core::dimension2d<u32>& size) override;
	bool queryFeature(DriverFeature feature) const override;
	void setTransform(TransformState state, const core::matrix4& mat) override;
	const core::matrix4& getTransform(TransformState state) const override;
	void setMaterial(const SMaterial& material) override;
	ITexture* addRenderTargetTexture(const core::dimension2d<u32>& size, const io::path& name,
		const ColorFormat format) override;
	bool setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color) override;
	void setViewPort(const core::rect<s32>& area) override;
	void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
		E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType) override;
	void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) override;
	void draw2DImageColor(const ITexture* texture, const core::vector2d<s32>& destPos,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
		bool useAlphaChannelOfTexture) override;
	void draw2DImageColors(const ITexture* texture, const core::rect<s32>& destRect,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, const SColor* const colors,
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
	void setFog(SColor color, FogType fogType, f32 start, f32 end, f32 density, bool pixelFog,
		bool rangeFog) override;
	ColorFormat getColorFormat() const override;
	const core::dimension2d<u32>& getCurrentRenderTargetSize() const override;
	void deleteAllDynamicLights() override;
	s32 addDynamicLight(const SLight& light) override;
	u32 getMaximalDynamicLightAmount() const override;
	void turnLightOn(s32 lightIndex, bool turnOn) override;
	const wchar_t* getName() const override;
	u32 getMaximalPrimitiveCount() const override;
	EDriverType getDriverType() const override;
	void clearZBuffer() override;
	core::stringc getVendorInfo() override;
	void setAmbientLight(const SColorf& color) override;
	core::dimension2du getMaxTextureSize() const override;

	//! Rasterising threads (1: every draw on the calling thread). The driver starts with
	//! QEL_TAVRINE_THREADS or the machine's hardware threads; the attribute "TavrineThreads"
	//! reports the count, and a new value stored in it takes effect at the next beginScene.
	void setThreadCount(u32 threads);
	u32 getThreadCount() const { return Pipeline.getThreadCount(); }

	//! The depth buffer, or null when the creation parameters asked for no depth bits.
	IDepthBuffer* getDepthBuffer() const { return Pipeline.getDepthBuffer(); }
	//! The stencil buffer, or null.
	IStencilBuffer* getStencilBuffer() const { return Pipeline.getStencilBuffer(); }

protected:
	ITexture* makeTexture(IImage* image, const io::path& name, void* mipmapData) override;
	bool backBufferIsRenderTarget() const override;
	// wasTarget carries the state from before the replacement, because afterwards the old buffer
	// can no longer be compared with the render target.
	void backBufferReplaced(bool wasTarget) override;

private:
	//! True (after logging) when texture belongs to another driver.
	static bool foreign(const ITexture* texture, const c8* message);
	void setSurface(IImage* surface);

	ITexture* RenderTargetTexture;
	f32 FogColor[4];
	// Held by value and declared last, so it is built after the other members and destroyed before
	// them, once the destructor body has run.
	CTavrineRenderer Pipeline;
};

} // end namespace video
} // end namespace qel

#endif
