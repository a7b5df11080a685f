// The Driver exports that do more than forward one call: the ones taking host arrays (wrapped as
// engine arrays that do not own them) and the vendor text the engine returns by value.
#include "qelvanta-c.h"
#include "capiConvert.h"
#include "video/IVideoDriver.h"

namespace
{

// A handle is the engine object's own address under a C type, so the cast adjusts nothing and
// takes no reference.
qel::video::IVideoDriver* driverOf(QelDriver* self)
{
	return reinterpret_cast<qel::video::IVideoDriver*>(self);
}

const qel::video::ITexture* textureOf(const QelTexture* texture)
{
	return reinterpret_cast<const qel::video::ITexture*>(texture);
}

// A null rect stays null, so a host that passes no clip rectangle hands the engine a null pointer.
const qel::core::recti* rectOf(const QelRecti* rect)
{
	return reinterpret_cast<const qel::core::recti*>(rect);
}

//! The text the last DriverGetVendorInfo returned.
qel::core::stringc vendorInfo;

} // end namespace

// Each export here is noexcept: an exception escaping the engine call ends the program instead of
// unwinding into a C caller.
extern "C"
{

QEL_CAPI bool DriverSetRenderTargets(QelDriver* self, const QelRenderTarget* targets, uint32_t count,
	bool clearBackBuffer, bool clearZBuffer, uint32_t color) noexcept
{
	qel::core::array<qel::video::IRenderTarget> list;
	// With null targets or a count of 0 the list stays empty, and the call below is still made
	// with it.
	qel::capi::borrow(list, targets, count);
	return driverOf(self)->setRenderTargets(list, clearBackBuffer, clearZBuffer, qel::video::SColor(color));
}

QEL_CAPI void DriverDraw2DImageBatchRow(QelDriver* self, const QelTexture* texture, const QelVector2di* position,
	const QelRecti* sourceRects, uint32_t rectCount, const int32_t* indices, uint32_t indexCount,
	int32_t kerningWidth, const QelRecti* clipRect, uint32_t color, bool useAlphaChannel) noexcept
{
	qel::core::array<qel::core::recti> rects;
	qel::core::array<qel::s32> order;
	qel::capi::borrow(rects, sourceRects, rectCount);
	qel::capi::borrow(order, indices, indexCount);
	// position is dereferenced here, so it must not be null, whereas clipRect travels on as a
	// pointer.
	driverOf(self)->draw2DImageBatchRow(textureOf(texture), *reinterpret_cast<const qel::core::vector2di*>(position),
		rects, order, kerningWidth, rectOf(clipRect), qel::video::SColor(color), useAlphaChannel);
}

QEL_CAPI void DriverDraw2DImageBatch(QelDriver* self, const QelTexture* texture, const QelVector2di* positions,
	uint32_t positionCount, const QelRecti* sourceRects, uint32_t rectCount, const QelRecti* clipRect,
	uint32_t color, bool useAlphaChannel) noexcept
{
	qel::core::array<qel::core::vector2di> points;
	qel::core::array<qel::core::recti> rects;
	// The two counts are independent and are not compared here; each array gets its own length.
	qel::capi::borrow(points, positions, positionCount);
	qel::capi::borrow(rects, sourceRects, rectCount);
	driverOf(self)->draw2DImageBatch(textureOf(texture), points, rects, rectOf(clipRect), qel::video::SColor(color),
		useAlphaChannel);
}

QEL_CAPI void DriverDrawStencilShadowVolume(QelDriver* self, const QelVector3df* triangles, uint32_t count,
	bool zFail, uint32_t debugDataVisible) noexcept
{
	qel::core::array<qel::core::vector3df> corners;
	// count is in corners, not triangles: two separate triangles are passed as 6.
	qel::capi::borrow(corners, triangles, count);
	driverOf(self)->drawStencilShadowVolume(corners, zFail, debugDataVisible);
}

QEL_CAPI const char* DriverGetVendorInfo(QelDriver* self) noexcept
{
	// The engine's string is a temporary, so its text is kept in the shared variable; the returned
	// pointer holds until the next call, for whichever driver.
	vendorInfo = driverOf(self)->getVendorInfo();
	return vendorInfo.c_str();
}

} // extern "C"
