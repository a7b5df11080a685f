// What the software drivers share: the back buffer they render into, presenting it at the end of
// a frame, screenshots of it, and replacing it when the window changes size.
#ifndef QEL_C_SOFTWARE_DRIVER_BASE_H_INCLUDED
#define QEL_C_SOFTWARE_DRIVER_BASE_H_INCLUDED

#include "video/CNullDriver.h"

namespace qel
{
namespace video
{
class CImage;
class IImagePresenter;

class CSoftwareDriverBase : public CNullDriver
{
public:
	//! Presents the back buffer through the device's presenter; false without one.
	bool endScene() override;
	//! A copy of the back buffer (frame-buffer screenshots only).
	IImage* createScreenShot(ColorFormat format, RenderTargetKind target) override;
	//! Replaces the back buffer by one of the new size, rounded up to even sides.
	void onResize(const core::dimension2d<u32>& size) override;

	//! The back buffer (the default render target).
	IImage* getBackBuffer() const;

protected:
	CSoftwareDriverBase(io::IFileSystem* io, const core::dimension2du& windowSize, ColorFormat format,
		IImagePresenter* presenter);
	~CSoftwareDriverBase() override;

	//! The common start of beginScene: where the frame goes, and the back buffer cleared when asked.
	void beginFrame(bool backBuffer, SColor color, const SDriverWindowData& videoData, core::rect<s32>* sourceRect);

	//! Whether the back buffer is the current render target.
	virtual bool backBufferIsRenderTarget() const = 0;
	//! Called after onResize replaced the back buffer; wasTarget tells whether the old one was the
	//! render target, so the driver can point its surface at the new one.
	virtual void backBufferReplaced(bool wasTarget) = 0;

	CImage* BackBuffer;

private:
	IImagePresenter* Presenter;
	void* WindowId;
	core::rect<s32>* SceneSourceRect;
};

} // end namespace video
} // end namespace qel

#endif
