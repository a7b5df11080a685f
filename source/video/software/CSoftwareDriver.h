// The simple software driver: the null driver's services with a fast, low-quality renderer behind
// the drawing operations. It renders into an A1R5G5B5 back buffer with a 16-bit depth buffer, one
// texture stage and affine texturing, rejects triangles that leave the view volume whole, and hands
// each frame to an image presenter.
#ifndef QEL_VIDEO_SOFTWARE_C_SOFTWARE_DRIVER_H_INCLUDED
#define QEL_VIDEO_SOFTWARE_C_SOFTWARE_DRIVER_H_INCLUDED

#include "video/CSoftwareDriverBase.h"
#include "video/IImagePresenter.h"
#include "video/software/ITriangleRenderer.h"

namespace qel
{
namespace video
{
class CImage;
class CSoftwareTexture;

class CSoftwareDriver : public CSoftwareDriverBase
{
public:
	CSoftwareDriver(const core::dimension2du& windowSize, bool fullscreen, io::IFileSystem* io,
		IImagePresenter* presenter);
	~CSoftwareDriver() override;

	bool beginScene(bool backBuffer, bool zBuffer, SColor color, const SDriverWindowData& videoData,
		core::rect<s32>* sourceRect) override;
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
	void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip) override;
	void draw2DRectangleGradient(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
		SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip) override;
	void draw2DLine(const core::vector2d<s32>& start, const core::vector2d<s32>& end, SColor color) override;
	void drawPixel(u32 x, u32 y, const SColor& color) override;
	ColorFormat getColorFormat() const override;
	const core::dimension2d<u32>& getCurrentRenderTargetSize() const override;
	const wchar_t* getName() const override;
	u32 getMaximalPrimitiveCount() const override;
	EDriverType getDriverType() const override;
	void clearZBuffer() override;

protected:
	ITexture* makeTexture(IImage* image, const io::path& name, void* mipmapData) override;
	bool backBufferIsRenderTarget() const override;
	void backBufferReplaced(bool wasTarget) override;

private:
	//! Binds texture to stage 0; false (after logging) for a texture of another driver.
	bool setTexture(ITexture* texture);
	//! Picks the triangle renderer for the material and the texture, and hands it its state.
	void selectRenderer();
	//! Makes surface the render target: its size, a view port covering it, the depth buffer's size.
	void setSurface(IImage* surface);
	//! Draws triangles that lie inside the view volume (apart from its top); others are dropped whole.
	void drawClippedTriangleList(const void* vertices, u32 vertexCount, const u16* indexList, u32 triangleCount,
		E_VERTEX_TYPE vType);
	//! Draws the projected triangles gathered so far and empties the list.
	void flushTransformedPoints();
	//! draw3DLine between the vertices two indices name, in the colour of the first; nothing for a bad index.
	void drawIndexedLine(const void* vertices, u32 vertexCount, u32 stride, u16 from, u16 to);

	CSoftwareTexture* RenderTargetTexture;
	IImage* RenderTargetSurface;
	core::dimension2du RenderTargetSize;
	core::vector2di Render2DTranslation;
	core::dimension2du ViewPortSize;
	core::matrix4 Transformation[TransformStateCount];
	ITriangleRenderer* TriangleRenderers[TriangleRendererCount];
	ITriangleRenderer* CurrentTriangleRenderer;
	CZBuffer* DepthBuffer;
	CSoftwareTexture* CurrentTexture;
	SMaterial Material;
	core::array<S2DVertex> TransformedPoints;
	core::array<u16> SequentialIndices;
};

} // end namespace video
} // end namespace qel

#endif
