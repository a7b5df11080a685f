// A null driver that records what it is asked to do, so tests can check what a scene, a GUI
// element or a driver helper draws: draw calls with the material and world transform current
// at the time, transforms, materials, lights and hardware-buffer links.
#ifndef QEL_TEST_C_RECORDING_DRIVER_H_INCLUDED
#define QEL_TEST_C_RECORDING_DRIVER_H_INCLUDED

#include "video/CNullDriver.h"

#include <vector>

namespace qel
{
namespace video
{

//! Null driver that logs its calls.
class CRecordingDriver : public CNullDriver
{
public:
	//! What a recorded draw call was.
	enum class DrawKind
	{
		VertexPrimitiveList,
		VertexPrimitiveList2D,
		Line3D,
		Image2D,
		Rectangle2D,
		Line2D,
		Pixel,
		StencilShadowVolume,
		StencilShadow,
		BufferLink
	};

	//! One draw call with the state it was made in.
	struct SDrawCall
	{
		DrawKind Kind;
		//! Vertex lists: counts and kinds; for a buffer link the link's buffer.
		u32 VertexCount = 0;
		u32 PrimitiveCount = 0;
		E_VERTEX_TYPE VertexType = EVT_STANDARD;
		PrimitiveType Primitive = PrimitiveType::Triangles;
		E_INDEX_TYPE IndexType = IndexType16;
		//! Copies of the vertices (standard vertices only) and 16-bit indices of a vertex list.
		std::vector<S3DVertex> Vertices;
		std::vector<u16> Indices;
		//! Lines: the end points (3D in Start3D/End3D, 2D in Start2D/End2D); images and
		//! rectangles: the position in Start2D and the rectangle in Rect.
		core::vector3df Start3D, End3D;
		core::vector2d<s32> Start2D, End2D;
		core::rect<s32> Rect;
		//! Texture of an image call.
		const ITexture* Texture = 0;
		//! First colour of the call.
		SColor Color;
		const scene::IMeshBuffer* Buffer = 0;
		//! The material and world matrix current when the call was made.
		SMaterial Material;
		core::matrix4 World;
	};

	//! One setTransform call.
	struct STransformCall
	{
		TransformState State;
		core::matrix4 Matrix;
	};

	CRecordingDriver(io::IFileSystem* io, const core::dimension2d<u32>& screenSize);

	//! Forgets all recorded calls (the current material and transforms stay).
	void clearLog();

	std::vector<SDrawCall> Draws;
	std::vector<STransformCall> Transforms;
	std::vector<SMaterial> Materials;
	//! Frames begun and ended.
	u32 ScenesBegun = 0;
	u32 ScenesEnded = 0;
	//! The last ambient light set, and the number of depth-buffer clears.
	SColorf AmbientLight = SColorf(0.f, 0.f, 0.f, 0.f);
	u32 ZBufferClears = 0;
	//! What getMaximalDynamicLightAmount answers (the null driver answers 0).
	u32 MaxLights = 8;
	//! Features queryFeature answers true for (unless switched off).
	bool Features[DriverFeatureCount] = {};

	bool beginScene(bool backBuffer, bool zBuffer, SColor color, const SDriverWindowData& videoData,
		core::rect<s32>* sourceRect) override;
	bool endScene() override;
	bool queryFeature(DriverFeature feature) const override;
	void setTransform(TransformState state, const core::matrix4& mat) override;
	const core::matrix4& getTransform(TransformState state) const override;
	void setMaterial(const SMaterial& material) override;
	u32 getMaximalDynamicLightAmount() const override;
	void setAmbientLight(const SColorf& color) override;
	void clearZBuffer() override;

	void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
		E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType) override;
	void draw2DVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
		E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType) override;
	void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) override;
	void draw2DImageColor(const ITexture* texture, const core::vector2d<s32>& destPos,
		const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
		bool useAlphaChannelOfTexture) override;
	void draw2DRectangleGradient(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
		SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip) override;
	void draw2DLine(const core::vector2d<s32>& start, const core::vector2d<s32>& end, SColor color) override;
	void drawPixel(u32 x, u32 y, const SColor& color) override;
	void drawStencilShadowVolume(const core::array<core::vector3df>& triangles, bool zfail,
		u32 debugDataVisible) override;
	void drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge, SColor leftDownEdge,
		SColor rightDownEdge) override;

	//! The number of recorded draws of a kind.
	u32 countDraws(DrawKind kind) const;
	//! The number of hardware-buffer links alive.
	u32 getBufferLinkCount() const
	{
		return (u32)BufferLinks.size();
	}
	//! The link of a buffer, or null (without creating one).
	SHWBufferLink* peekBufferLink(const scene::IMeshBuffer* mb) const;

	using CNullDriver::checkPrimitiveLimit;
	using CNullDriver::createRenderTargetTexture;

protected:
	SHWBufferLink* createBufferLink(const scene::IMeshBuffer* mb) override;
	void drawBufferLink(SHWBufferLink* link) override;

private:
	SDrawCall& record(DrawKind kind);
	void recordList(DrawKind kind, const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
		E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType);

	SMaterial CurrentMaterial;
	core::matrix4 Matrices[TransformStateCount];
};

//! A recording driver with the 24 built-in material types registered, like the null driver.
CRecordingDriver* createRecordingDriver(io::IFileSystem* io = 0,
	const core::dimension2d<u32>& screenSize = core::dimension2d<u32>(640, 480));

} // end namespace video
} // end namespace qel

#endif
