// The back buffer of the software drivers and the frame's way to the device's presenter.
#include "video/CSoftwareDriverBase.h"
#include "video/CImage.h"
#include "video/IImagePresenter.h"

namespace qel
{
namespace video
{

// The driver owns the back buffer through the reference from new. The presenter is stored without
// a grab, so it must stay alive as long as frames are presented; it may be null.
CSoftwareDriverBase::CSoftwareDriverBase(io::IFileSystem* io, const core::dimension2du& windowSize, ColorFormat format,
	IImagePresenter* presenter)
	: CNullDriver(io, windowSize), BackBuffer(new CImage(format, windowSize)), Presenter(presenter), WindowId(0),
	  SceneSourceRect(0)
{
	BackBuffer->fill(0);
}

CSoftwareDriverBase::~CSoftwareDriverBase()
{
	BackBuffer->drop();
}

IImage* CSoftwareDriverBase::getBackBuffer() const
{
	return BackBuffer;
}

// Keeps the window and the rectangle pointer for endScene. The rectangle is not copied, so it must
// stay valid until then.
void CSoftwareDriverBase::beginFrame(bool backBuffer, SColor color, const SDriverWindowData& videoData,
	core::rect<s32>* sourceRect)
{
	WindowId = videoData.Window;
	SceneSourceRect = sourceRect;
	if (backBuffer)
		BackBuffer->fill(color);
}

bool CSoftwareDriverBase::endScene()
{
	CNullDriver::endScene();
	return Presenter ? Presenter->present(BackBuffer, WindowId, SceneSourceRect) : false;
}

IImage* CSoftwareDriverBase::createScreenShot(ColorFormat, RenderTargetKind target)
{
	// The requested format is ignored: the copy has the back buffer's own format, and the caller
	// must drop it.
	if (target != RenderTargetKind::FrameBuffer)
		return 0;
	CImage* image = new CImage(BackBuffer->getColorFormat(), BackBuffer->getDimension());
	BackBuffer->copyTo(image);
	return image;
}

void CSoftwareDriverBase::onResize(const core::dimension2d<u32>& size)
{
	// An odd side grows by one: 801x600 becomes 802x600. Comparing the rounded size avoids a new
	// buffer when 802 changes to 801.
	const core::dimension2du even(size.Width + (size.Width & 1), size.Height + (size.Height & 1));
	if (even == ScreenSize)
		return;
	// Asked before the swap, while BackBuffer is still the old image.
	const bool wasTarget = backBufferIsRenderTarget();
	CNullDriver::onResize(even);
	CImage* old = BackBuffer;
	BackBuffer = new CImage(old->getColorFormat(), even);
	BackBuffer->fill(0);
	backBufferReplaced(wasTarget);
	// Dropped last, so a surface still pointing at the old image can be moved in
	// backBufferReplaced first.
	old->drop();
}

} // end namespace video
} // end namespace qel
