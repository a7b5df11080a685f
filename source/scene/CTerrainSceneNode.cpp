// The terrain node.
//
// Sections: construction; loading (image, raw samples, shared steps, smoothing, normals);
// transformation and patch boxes; levels and indices; drawing; queries; attributes and cloning.
#include "scene/CTerrainSceneNode.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "os/qelClock.h"
#include "os/qelLog.h"
#include "scene/CTerrainTriangleSelector.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/SViewFrustum.h"
#include "scene/sceneFileElements.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace qel
{
namespace scene
{
namespace
{
// Casts a base vertex reference down to the two-coordinate type. The cast is unchecked, so the
// buffer must hold EVT_2TCOORDS vertices; scaleTexture tests the type before it comes here.
video::S3DVertex2TCoords& vertex2(IVertexBuffer& vb, u32 i)
{
	return static_cast<video::S3DVertex2TCoords&>(vb.at(i));
}

//! Real time of the last patch-count message, shared by all terrains.
u32 LastDebugLogTime = 0;
} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CTerrainSceneNode::CTerrainSceneNode(ISceneNode* parent, ISceneManager* mgr, io::IFileSystem* fs, s32 id,
	s32 maxLOD, ETerrainPatchSize patchSize, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
	: ITerrainSceneNode(parent, mgr, id, position, rotation, scale), Mesh(new SMesh()),
	  RenderBuffer(new CDynamicMeshBuffer(video::EVT_2TCOORDS, video::IndexType16)), IndexCount(0),
	  DynamicSelectorUpdate(false), DistancesOverridden(false), PivotIsCentre(true), RecalculateNow(true),
	  LastCameraFOV(0), CameraMovementDelta(10.f), CameraRotationDelta(1.f), CameraFOVDelta(0.1f),
	  TextureScale1(1.f), TextureScale2(1.f), SmoothFactor(0), FileSystem(fs)
{
	setDebugName("CTerrainSceneNode");
	Grid.Position = position;
	Grid.Rotation = rotation;
	Grid.Scale = scale;
	Grid.PatchSize = patchSize;
	// A patch of n samples per side has n - 1 cells, because neighbouring patches share their edge
	// samples: 17 samples give 16 cells.
	Grid.CellsPerPatch = patchSize - 1;
	Grid.MaxLOD = maxLOD;
	// The vertices change only when the terrain is loaded, transformed or retextured, while the
	// indices are rewritten whenever the camera moves far enough.
	RenderBuffer->setHardwareMappingHint(MappingStatic, BufferVertex);
	RenderBuffer->setHardwareMappingHint(MappingDynamic, BufferIndex);
	if (FileSystem)
		FileSystem->grab();
}

CTerrainSceneNode::~CTerrainSceneNode()
{
	if (FileSystem)
		FileSystem->drop();
	Mesh->drop();
	RenderBuffer->drop();
}

// ---------------------------------------------------------------------------------------------
// Loading

bool CTerrainSceneNode::loadHeightMap(io::IReadFile* file, video::SColor vertexColor, s32 smoothFactor)
{
	// A null file leaves the present terrain untouched. Failures further down happen after Mesh is
	// cleared, so they go through clearGrid to leave an empty but consistent node.
	if (!file)
		return false;
	Mesh->clear();
	const u32 startTime = os::Clock::getRealTime();

	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	video::IImage* heightMap = driver ? driver->createImageFromFile(file) : 0;
	if (!heightMap)
	{
		os::log("Unable to load heightmap.", LOG_INFORMATION);
		clearGrid();
		return false;
	}

	// The image width alone sets the grid size. Capping it at MaxSize + 1 before the cast keeps a
	// huge unsigned width from turning negative, and still lets the range check below refuse it.
	const s32 size = (s32)core::min_(heightMap->getDimension().Width, (u32)MaxSize + 1);
	if (size < 2 || size > MaxSize)
	{
		// A one-pixel map has no cell and a huge one would not fit in memory.
		os::log("Unable to load heightmap.", "Size out of range.", LOG_INFORMATION);
		heightMap->drop();
		clearGrid();
		return false;
	}
	HeightmapName = file->getFileName();
	SmoothFactor = smoothFactor;

	// Rows of the grid run against the image's x axis: row 0 reads the last pixel column, and the
	// row size - 1 reads column 0. Lightness becomes the unscaled height.
	CDynamicMeshBuffer* mb = startBuffer(size);
	for (s32 r = 0; r < size; ++r)
		for (s32 c = 0; c < size; ++c)
			appendVertex(mb, r, c, heightMap->getPixel((u32)(size - 1 - r), (u32)c).getLightness(), vertexColor);
	heightMap->drop();
	finishLoad(mb, smoothFactor, startTime);
	return true;
}

// Reads a square grid of raw samples. With a width of 0 the side is derived from the file size;
// otherwise the width is checked against the bytes left. Multi-byte samples are taken in the byte
// order of the machine.
bool CTerrainSceneNode::loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel, bool signedData, bool floatVals,
	s32 width, video::SColor vertexColor, s32 smoothFactor)
{
	if (!file)
		return false;
	if (floatVals && bitsPerPixel != 32)
		return false;
	if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 32)
		return false;
	Mesh->clear();
	const u32 startTime = os::Clock::getRealTime();
	const s32 bytes = bitsPerPixel / 8;

	s32 size;
	if (width != 0)
	{
		// Dividing the remaining bytes by the sample size, and multiplying the width in 64 bits,
		// keeps the comparison free of overflow. For example, 16-bit samples at width 257 need
		// 66049 samples, or 132098 bytes.
		const long left = file->getSize() - file->getPos();
		if (width < 0 || width > MaxSize || left < 0 || (u64)left / (u64)bytes < (u64)width * (u64)width)
		{
			os::log("Error reading heightmap RAW file", "File is too small.", LOG_INFORMATION);
			clearGrid();
			return false;
		}
		size = width;
	}
	else
	{
		// The side is the largest whole square that fits: 66049 one-byte samples give 257, and
		// 66100 give 257 as well, with the surplus samples left unread.
		const long samples = file->getSize() > 0 ? file->getSize() / bytes : 0;
		size = (s32)std::floor(std::sqrt((f64)samples));
	}
	if (size < 2 || size > MaxSize)
	{
		os::log("Error reading heightmap RAW file", "Size out of range.", LOG_INFORMATION);
		clearGrid();
		return false;
	}

	CDynamicMeshBuffer* mb = startBuffer(size);
	// One row at a time: a file of millions of samples is not read byte by byte.
	core::array<u8> row;
	row.setUsed((u32)(size * bytes));
	for (s32 r = 0; r < size; ++r)
	{
		if (file->read(row.pointer(), row.size()) != (s32)row.size())
		{
			os::log("Error reading heightmap RAW file.", LOG_INFORMATION);
			// The buffer has not been handed to Mesh yet, so this function still owns it and must
			// release it.
			mb->drop();
			clearGrid();
			return false;
		}
		for (s32 c = 0; c < size; ++c)
		{
			// Samples are copied out with memcpy because p need not be aligned for a wider type.
			// Integer samples are brought to the 8-bit range: the unsigned 16-bit value 32768
			// becomes 128, and 32-bit values are divided by 2^24. Floats are used as they are.
			const u8* p = row.pointer() + c * bytes;
			f32 height;
			if (floatVals)
				std::memcpy(&height, p, 4);
			else if (bytes == 1)
				height = signedData ? (f32)(s8)p[0] : (f32)p[0];
			else if (bytes == 2)
			{
				u16 v;
				std::memcpy(&v, p, 2);
				height = (signedData ? (f32)(s16)v : (f32)v) / 256.f;
			}
			else
			{
				u32 v;
				std::memcpy(&v, p, 4);
				height = (signedData ? (f32)(s32)v : (f32)v) / 16777216.f;
			}
			appendVertex(mb, r, c, height, vertexColor);
		}
	}
	finishLoad(mb, smoothFactor, startTime);
	return true;
}

// Sets the grid size, which appendVertex needs for its texture step, and returns an empty buffer
// owned by the caller until finishLoad or an error path drops it.
CDynamicMeshBuffer* CTerrainSceneNode::startBuffer(s32 size)
{
	Grid.Size = size;
	// Pairs of patch size and highest level count. The limit keeps the coarsest step at half a
	// patch: 17 samples allow 4 levels, so level 3 steps 8 of the 16 cells.
	static const s32 limits[][2] = {{9, 3}, {17, 4}, {33, 5}, {65, 6}, {129, 7}};
	for (const auto& l : limits)
		if (Grid.PatchSize == l[0] && Grid.MaxLOD > l[1])
			Grid.MaxLOD = l[1];
	// A 256 by 256 grid has 65536 vertices, whose last index 65535 still fits 16 bits; 257 by 257
	// needs 32-bit indices.
	const bool wide = (u64)size * (u64)size > 65536;
	CDynamicMeshBuffer* mb = new CDynamicMeshBuffer(video::EVT_2TCOORDS, wide ? video::IndexType32 : video::IndexType16);
	mb->getVertexBuffer().reallocate((u32)(size * size));
	return mb;
}

// Appends the sample of row r and column c, which must arrive in row order because the rest of the
// code finds it at r * Size + c. Rows run along x and columns along z. The position stays free of
// scale and offset.
void CTerrainSceneNode::appendVertex(CDynamicMeshBuffer* mb, s32 r, s32 c, f32 height, video::SColor color) const
{
	const f32 td = 1.f / (f32)(Grid.Size - 1);
	video::S3DVertex2TCoords v;
	v.Pos.set((f32)r, height, (f32)c);
	v.Normal.set(0, 1, 0);
	v.Color = color;
	// The first coordinate falls from 1 to 0 as the row grows, and the second rises from 0 to 1
	// with the column. At size 257, row 64 and column 128 give (0.75, 0.5).
	v.TCoords.set(1.f - r * td, c * td);
	v.TCoords2 = v.TCoords;
	IVertexBuffer& vb = mb->getVertexBuffer();
	vb.push_back(v);
	// Writing the element again through the derived type makes sure the second texture coordinates
	// are stored, whatever part of the vertex push_back copied.
	vertex2(vb, vb.size() - 1) = v;
}

// Turns the filled buffer into a working terrain. Mesh keeps the untransformed samples as the
// source for later transformations and height queries, while RenderBuffer receives the scaled and
// placed copy that is drawn. Takes over the caller's reference to mb.
void CTerrainSceneNode::finishLoad(CDynamicMeshBuffer* mb, s32 smoothFactor, u32 startTime)
{
	IVertexBuffer& vb = mb->getVertexBuffer();
	// Smoothing comes first because the normals and boxes are derived from the smoothed heights.
	smooth(vb, smoothFactor);
	computeNormals(vb);
	mb->recalculateBoundingBox();
	Mesh->addMeshBuffer(mb);
	Mesh->recalculateBoundingBox();
	mb->drop();

	IVertexBuffer& rb = RenderBuffer->getVertexBuffer();
	rb.set_used(0);
	rb.reallocate(vb.size());
	RenderBuffer->getIndexBuffer().setType(mb->getIndexType());
	for (u32 i = 0; i < vb.size(); ++i)
	{
		video::S3DVertex2TCoords v = vertex2(vb, i);
		v.Pos = v.Pos * Grid.Scale + Grid.Position;
		rb.push_back(v);
		vertex2(rb, i) = v;
	}

	// The patches must be allocated before their bounds are computed, and the bounds supply the
	// centre that becomes the pivot for the rotation applied next.
	computeLevelDistances();
	allocatePatches();
	computePatchBounds();
	Grid.RotationPivot = Grid.Center;
	setRotation(Grid.Rotation);

	// The index buffer is sized for every patch at the finest level, the largest amount
	// buildIndices can produce. With 16 by 16 patches of 16 cells that is 256 * 256 * 6 = 393216
	// indices.
	const u32 cells = (u32)Grid.CellsPerPatch;
	RenderBuffer->getIndexBuffer().set_used((u32)(Grid.PatchesPerSide * Grid.PatchesPerSide) * cells * cells * 6);
	RenderBuffer->setDirty();
	// Nothing is drawable until the next camera update fills the indices; the flag forces that
	// update even if the camera stands still.
	IndexCount = 0;
	RecalculateNow = true;

	c8 text[96];
	std::snprintf(text, sizeof(text), "Generated terrain data (%dx%d) in %.4f seconds", Grid.Size, Grid.Size,
		(os::Clock::getRealTime() - startTime) / 1000.0);
	os::log(text, LOG_INFORMATION);
}

// Empties the mesh, the render buffers and the patches together. Drawing and height queries then
// stop at the missing mesh buffer, and patch queries at the zero patch count.
void CTerrainSceneNode::clearGrid()
{
	Mesh->clear();
	RenderBuffer->getVertexBuffer().set_used(0);
	RenderBuffer->getIndexBuffer().set_used(0);
	Grid.Patches.clear();
	Grid.PatchesPerSide = 0;
	Grid.Size = 0;
	IndexCount = 0;
}

// Replaces each inner height by the mean of its four direct neighbours. The work is done in place,
// so a sample already uses the new values of the row before it and the column before it. Border
// samples keep their heights, and zero or negative passes change nothing.
void CTerrainSceneNode::smooth(IVertexBuffer& vb, s32 passes) const
{
	const s32 n = Grid.Size;
	for (s32 pass = 0; pass < passes; ++pass)
		for (s32 r = 1; r < n - 1; ++r)
			for (s32 c = 1; c < n - 1; ++c)
				vb.at((u32)(r * n + c)).Pos.Y = (vb.at((u32)(r * n + c - 1)).Pos.Y + vb.at((u32)(r * n + c + 1)).Pos.Y
					+ vb.at((u32)((r - 1) * n + c)).Pos.Y + vb.at((u32)((r + 1) * n + c)).Pos.Y) / 4.f;
}

// Goes through the up to four cells that touch a sample: an inner sample has four, an edge sample
// two and a corner one. Only normals are written, so the positions read for later samples are
// unaffected. A Size of 0 makes this a no-op.
void CTerrainSceneNode::computeNormals(IVertexBuffer& vb) const
{
	const s32 n = Grid.Size;
	auto P = [&](s32 r, s32 c) -> const core::vector3df& { return vb.at((u32)(r * n + c)).Pos; };
	auto face = [](const core::vector3df& a, const core::vector3df& b, const core::vector3df& c) {
		return (b - a).crossProduct(c - a).normalize();
	};
	for (s32 r = 0; r < n; ++r)
		for (s32 c = 0; c < n; ++c)
		{
			core::vector3df sum;
			bool any = false;
			if (r > 0 && c > 0)
			{
				sum += face(P(r - 1, c - 1), P(r - 1, c), P(r, c));
				sum += face(P(r - 1, c - 1), P(r, c - 1), P(r, c));
				any = true;
			}
			if (r > 0 && c < n - 1)
			{
				sum += face(P(r - 1, c), P(r - 1, c + 1), P(r, c + 1));
				sum += face(P(r - 1, c), P(r, c + 1), P(r, c));
				any = true;
			}
			if (r < n - 1 && c < n - 1)
			{
				sum += face(P(r, c + 1), P(r, c), P(r + 1, c + 1));
				sum += face(P(r, c + 1), P(r + 1, c + 1), P(r + 1, c));
				any = true;
			}
			if (r < n - 1 && c > 0)
			{
				sum += face(P(r, c - 1), P(r, c), P(r + 1, c));
				sum += face(P(r, c - 1), P(r + 1, c), P(r + 1, c - 1));
				any = true;
			}
			vb.at((u32)(r * n + c)).Normal = any ? sum.normalize() : core::vector3df(0, 1, 0);
		}
}

// ---------------------------------------------------------------------------------------------
// Transformation and patch boxes

void CTerrainSceneNode::computeLevelDistances()
{
	// Once a distance has been overridden the whole table is left alone, including when the scale
	// changes.
	if (DistancesOverridden)
		return;
	Grid.LODDistanceSq.clear();
	const f64 patch = (f64)Grid.PatchSize * (f64)Grid.PatchSize;
	for (s32 l = 0; l < Grid.MaxLOD; ++l)
	{
		// The integer division widens the gaps at every second level: the factors are 1, 2, 4, 5,
		// 7. With 17-sample patches and scale 1, level 2 starts at 4 * 17 = 68 units, stored
		// squared as 4624.
		const f64 k = (f64)(l + 1 + l / 2);
		Grid.LODDistanceSq.pushBack(k * k * patch * (f64)Grid.Scale.X * (f64)Grid.Scale.Z);
	}
}

void CTerrainSceneNode::allocatePatches()
{
	// Only whole patches count. A size of 257 with 16 cells per patch gives 16 per side; a size of
	// 250 gives 15, and the last 9 rows and columns of cells belong to no patch.
	Grid.PatchesPerSide = Grid.CellsPerPatch > 0 ? (Grid.Size - 1) / Grid.CellsPerPatch : 0;
	Grid.Patches.clear();
	Grid.Patches.setUsed((u32)(Grid.PatchesPerSide * Grid.PatchesPerSide));
	for (STerrainPatch& p : Grid.Patches)
		p = STerrainPatch();
}

// Recomputes boxes, centres and neighbour links from the transformed vertices. It also resets each
// level to 0, so callers that change the geometry set RecalculateNow to have the levels chosen
// again.
void CTerrainSceneNode::computePatchBounds()
{
	IVertexBuffer& rb = RenderBuffer->getVertexBuffer();
	if (!rb.size())
		return;
	Grid.Box.reset(rb.at(0).Pos);
	const s32 n = Grid.PatchesPerSide, cells = Grid.CellsPerPatch;
	for (s32 i = 0; i < n; ++i)
		for (s32 j = 0; j < n; ++j)
		{
			STerrainPatch& p = Grid.Patches[(u32)(i * n + j)];
			p.LOD = 0;
			p.Box.reset(rb.at((u32)(i * cells * Grid.Size + j * cells)).Pos);
			// The bounds are inclusive because the edge samples belong to both adjoining patches;
			// otherwise the boxes would leave gaps between them.
			for (s32 r = i * cells; r <= (i + 1) * cells; ++r)
				for (s32 c = j * cells; c <= (j + 1) * cells; ++c)
					p.Box.addInternalPoint(rb.at((u32)(r * Grid.Size + c)).Pos);
			Grid.Box.addInternalBox(p.Box);
			p.Center = p.Box.getCenter();
			// Links are plain pointers into Grid.Patches, null at the terrain's border. They are
			// valid only until the array is reallocated, which is why allocatePatches has to be
			// followed by this method.
			p.Top = i > 0 ? &Grid.Patches[(u32)((i - 1) * n + j)] : 0;
			p.Bottom = i < n - 1 ? &Grid.Patches[(u32)((i + 1) * n + j)] : 0;
			p.Left = j > 0 ? &Grid.Patches[(u32)(i * n + j - 1)] : 0;
			p.Right = j < n - 1 ? &Grid.Patches[(u32)(i * n + j + 1)] : 0;
		}
	Grid.Center = Grid.Box.getCenter();
	if (PivotIsCentre)
		Grid.RotationPivot = Grid.Center;
}

// Rebuilds the render positions from the untransformed samples in Mesh rather than from their
// previous values, so repeated calls do not pile up rounding errors. The order is scale, offset,
// then rotation about the pivot. Does nothing before a terrain is loaded.
void CTerrainSceneNode::applyTransform()
{
	if (!Mesh->getMeshBufferCount())
		return;
	core::matrix4 rotation;
	rotation.setRotationDegrees(Grid.Rotation);
	IMeshBuffer* source = Mesh->getMeshBuffer(0);
	IVertexBuffer& rb = RenderBuffer->getVertexBuffer();
	const u32 count = core::min_(source->getVertexCount(), rb.size());
	for (u32 i = 0; i < count; ++i)
	{
		core::vector3df p = source->getPosition(i) * Grid.Scale + Grid.Position - Grid.RotationPivot;
		rotation.inverseRotateVect(p);
		rb.at(i).Pos = p + Grid.RotationPivot;
	}
	computeLevelDistances();
	computePatchBounds();
	RenderBuffer->setDirty(BufferVertex);
}

void CTerrainSceneNode::setScale(const core::vector3df& scale)
{
	Grid.Scale = scale;
	applyTransform();
	// The normals are taken from the render positions, so applyTransform must have scaled them
	// first.
	computeNormals(RenderBuffer->getVertexBuffer());
	RecalculateNow = true;
}

void CTerrainSceneNode::setRotation(const core::vector3df& rotation)
{
	Grid.Rotation = rotation;
	applyTransform();
	RecalculateNow = true;
}

void CTerrainSceneNode::setPosition(const core::vector3df& newpos)
{
	Grid.Position = newpos;
	applyTransform();
	RecalculateNow = true;
}

void CTerrainSceneNode::setPivot(const core::vector3df& pivot)
{
	// From here on computePatchBounds no longer moves the pivot to the centre. The new pivot is
	// only stored; vertices follow it at the next change of scale, rotation or position.
	PivotIsCentre = false;
	Grid.RotationPivot = pivot;
}

// ---------------------------------------------------------------------------------------------
// Levels and indices

void CTerrainSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible || !SceneManager->getActiveCamera())
		return;
	SceneManager->registerNodeForRendering(this, PassAutomatic);
	// Levels and indices are brought up to date during registration, so they are ready when render
	// runs. The recalculation flag is cleared only after this call has read it.
	updateIfCameraMoved();
	ISceneNode::OnRegisterSceneNode();
	RecalculateNow = false;
}

void CTerrainSceneNode::updateIfCameraMoved()
{
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera)
		return;
	const core::vector3df position = camera->getAbsolutePosition();
	const core::vector3df angle = (camera->getTarget() - position).getHorizontalAngle();
	core::vector3df up = camera->getUpVector();
	up.normalize();
	const f32 fov = camera->getFOV();

	// The comparison is with the camera of the last rebuild, not of the last frame. A slow drift
	// therefore adds up: at 3 units a frame along one axis and the default limit of 10, the fourth
	// frame triggers a rebuild.
	if (!RecalculateNow && std::fabs(angle.X - LastCameraRotation.X) < CameraRotationDelta
		&& std::fabs(angle.Y - LastCameraRotation.Y) < CameraRotationDelta
		&& std::fabs(position.X - LastCameraPosition.X) < CameraMovementDelta
		&& std::fabs(position.Y - LastCameraPosition.Y) < CameraMovementDelta
		&& std::fabs(position.Z - LastCameraPosition.Z) < CameraMovementDelta
		&& std::fabs(fov - LastCameraFOV) < CameraFOVDelta
		&& up.dotProduct(LastCameraUp) > 1.f - std::cos(CameraRotationDelta * 0.017453292f))
		return;

	LastCameraPosition = position;
	LastCameraRotation = angle;
	LastCameraUp = up;
	LastCameraFOV = fov;
	chooseLevels();
	buildIndices();
}

// Gives each patch a level from its distance to the camera, or -1 when its box misses the bounding
// box of the view frustum. That box is larger than the frustum, so some patches outside the view
// are kept.
void CTerrainSceneNode::chooseLevels()
{
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera)
		return;
	const core::aabbox3df& view = camera->getViewFrustum()->getBoundingBox();
	const core::vector3df position = camera->getAbsolutePosition();
	for (STerrainPatch& p : Grid.Patches)
	{
		if (!view.intersectsWithBox(p.Box))
		{
			p.LOD = -1;
			continue;
		}
		const f64 d = (f64)position.getDistanceFromSQ(p.Center);
		p.LOD = 0;
		// The search runs from the coarsest level down and stops at the first distance reached;
		// level 0 is the fallback. With thresholds of 34, 68 and 85 units, a patch 70 units away
		// fails level 3 and gets level 2.
		for (s32 l = Grid.MaxLOD - 1; l > 0; --l)
			if (l < (s32)Grid.LODDistanceSq.size() && d >= Grid.LODDistanceSq[(u32)l])
			{
				p.LOD = l;
				break;
			}
	}
}

// Maps column u and row v inside patch (i, j) to a vertex index of the whole grid. On an edge
// shared with a coarser neighbour the position is snapped to a sample the neighbour also uses,
// which closes cracks. The finer side does all the adapting, and a hidden neighbour at -1 causes
// no snapping.
s32 CTerrainSceneNode::patchVertexIndex(const STerrainPatch& patch, s32 i, s32 j, s32 u, s32 v) const
{
	const s32 cells = Grid.CellsPerPatch;
	// Shifting down and up again rounds to a multiple of the neighbour's step: beside a level 2
	// patch, u = 7 becomes 4. Triangles squeezed flat this way simply cover no area.
	if (v == 0 && patch.Top && patch.Top->LOD > patch.LOD)
		u = (u >> patch.Top->LOD) << patch.Top->LOD;
	else if (v == cells && patch.Bottom && patch.Bottom->LOD > patch.LOD)
		u = (u >> patch.Bottom->LOD) << patch.Bottom->LOD;
	if (u == 0 && patch.Left && patch.Left->LOD > patch.LOD)
		v = (v >> patch.Left->LOD) << patch.Left->LOD;
	else if (u == cells && patch.Right && patch.Right->LOD > patch.LOD)
		v = (v >> patch.Right->LOD) << patch.Right->LOD;
	if (v >= Grid.PatchSize)
		v = cells;
	if (u >= Grid.PatchSize)
		u = cells;
	// For example, with size 257 and 16 cells, patch (1, 2) at u = 3, v = 4 gives row 20 and
	// column 35, so index 20 * 257 + 35 = 5175.
	return (v + i * cells) * Grid.Size + (u + j * cells);
}

// Passes six indices per quad to out, as two triangles that share the diagonal from a to d. The
// level must not be negative. At level 2 a patch of 16 cells is walked in steps of 4, giving 16
// quads and 96 indices.
template <class Out>
void CTerrainSceneNode::walkPatch(s32 i, s32 j, s32 lod, Out out) const
{
	const STerrainPatch& patch = Grid.Patches[(u32)(i * Grid.PatchesPerSide + j)];
	const s32 step = 1 << lod;
	const s32 cells = Grid.CellsPerPatch;
	s32 u = 0, v = 0;
	while (v < cells)
	{
		const s32 a = patchVertexIndex(patch, i, j, u, v);
		const s32 b = patchVertexIndex(patch, i, j, u + step, v);
		const s32 c = patchVertexIndex(patch, i, j, u, v + step);
		const s32 d = patchVertexIndex(patch, i, j, u + step, v + step);
		out((u32)c);
		out((u32)a);
		out((u32)d);
		out((u32)d);
		out((u32)a);
		out((u32)b);
		u += step;
		if (u >= cells)
		{
			u = 0;
			v += step;
		}
	}
}

// Writes the indices of the visible patches to the front of the index buffer and counts them in
// IndexCount. The buffer's size serves as capacity and is not changed here; entries past
// IndexCount are leftovers.
void CTerrainSceneNode::buildIndices()
{
	IndexCount = 0;
	IIndexBuffer& ib = RenderBuffer->getIndexBuffer();
	const u32 room = ib.size();
	const s32 n = Grid.PatchesPerSide;
	for (s32 i = 0; i < n; ++i)
		for (s32 j = 0; j < n; ++j)
		{
			const s32 lod = Grid.Patches[(u32)(i * n + j)].LOD;
			if (lod < 0)
				continue;
			walkPatch(i, j, lod, [&](u32 index) {
				if (IndexCount < room)
					ib.setValue(IndexCount++, index);
			});
		}
	RenderBuffer->setDirty(BufferIndex);

	if (DynamicSelectorUpdate && TriangleSelector)
		if (CTerrainTriangleSelector* selector = dynamic_cast<CTerrainTriangleSelector*>(TriangleSelector))
			selector->rebuildPatches(this, -1);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CTerrainSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (!IsVisible || !driver || !SceneManager->getActiveCamera() || !Mesh->getMeshBufferCount())
		return;

	// The render vertices already contain scale, rotation and position, so the world matrix must
	// be the identity or they would be transformed twice.
	driver->setTransform(video::TransformState::World, core::IdentityMatrix);
	driver->setMaterial(Mesh->getMeshBuffer(0)->getMaterial());
	IIndexBuffer& ib = RenderBuffer->getIndexBuffer();
	const u32 room = ib.size();
	// The buffer is shortened to the filled part for the draw call, then set back to its full
	// size, because buildIndices reads that size as its capacity.
	ib.set_used(IndexCount);
	driver->drawMeshBuffer(RenderBuffer);
	ib.set_used(room);

	if (!DebugDataVisible)
		return;
	video::SMaterial m;
	m.Lighting = false;
	driver->setMaterial(m);
	if (DebugDataVisible & DebugBoundingBox)
		driver->draw3DBox(Grid.Box, video::SColor(255, 255, 255, 255));
	s32 visible = 0;
	if (DebugDataVisible & DebugBufferBoxes)
		for (const STerrainPatch& p : Grid.Patches)
		{
			driver->draw3DBox(p.Box, video::SColor(255, 255, 0, 0));
			if (p.LOD >= 0)
				++visible;
		}
	if (DebugDataVisible & DebugNormals)
	{
		io::IAttributes* params = SceneManager->getParameters();
		driver->drawMeshBufferNormals(RenderBuffer, params->getAttributeAsFloat("DEBUG_Normal_Length"),
			params->getAttributeAsColor("DEBUG_Normal_Color"));
	}
	driver->setTransform(video::TransformState::World, AbsoluteTransformation);

	const u32 now = os::Clock::getRealTime();
	// Limits the message to one a second. The unsigned subtraction stays correct when the
	// millisecond counter wraps round.
	if (now - LastDebugLogTime >= 1000)
	{
		LastDebugLogTime = now;
		c8 text[64];
		std::snprintf(text, sizeof(text), "Count: %d, Visible: %d", (s32)Grid.Patches.size(), visible);
		os::log(text, LOG_INFORMATION);
	}
}

// Returns the material of the Mesh buffer, the one render uses, so changes made through the
// reference show in the next drawing.
video::SMaterial& CTerrainSceneNode::getMaterial(u32 i)
{
	if (i < Mesh->getMeshBufferCount())
		return Mesh->getMeshBuffer(i)->getMaterial();
	return ISceneNode::getMaterial(i);
}

// ---------------------------------------------------------------------------------------------
// Queries

const core::aabbox3df& CTerrainSceneNode::getBoundingBox(s32 patchX, s32 patchZ) const
{
	const s32 n = Grid.PatchesPerSide;
	// Coordinates outside the patch grid select the box of the whole terrain. patchX counts along
	// the rows and patchZ along the columns.
	if (patchX < 0 || patchZ < 0 || patchX >= n || patchZ >= n)
		return Grid.Box;
	return Grid.Patches[(u32)(patchX * n + patchZ)].Box;
}

// Brings the point into sample units, finds its cell and interpolates on the finest triangles,
// whatever level is being drawn. Returns 0 without a terrain and -FLT_MAX for a point outside the
// grid.
f32 CTerrainSceneNode::getHeight(f32 x, f32 z) const
{
	if (!Mesh->getMeshBufferCount())
		return 0;
	core::matrix4 rotation;
	rotation.setRotationDegrees(Grid.Rotation);
	core::vector3df p(x, 0, z);
	rotation.rotateVect(p);
	p = (p - Grid.Position) / Grid.Scale;
	const f32 fr = std::floor(p.X), fc = std::floor(p.Z);
	// The cell's far corners are read too, so the last valid cell is Size - 2. Writing the test as
	// a negation also rejects NaN, which a zero scale can produce.
	if (!(fr >= 0 && fc >= 0 && fr <= (f32)(Grid.Size - 2) && fc <= (f32)(Grid.Size - 2)))
		return -FLT_MAX;
	const s32 r = (s32)fr, c = (s32)fc;
	const IMeshBuffer* mb = Mesh->getMeshBuffer(0);
	const s32 n = Grid.Size;
	const f32 a = mb->getPosition((u32)(r * n + c)).Y;
	const f32 b = mb->getPosition((u32)((r + 1) * n + c)).Y;
	const f32 e = mb->getPosition((u32)(r * n + c + 1)).Y;
	const f32 d = mb->getPosition((u32)((r + 1) * n + c + 1)).Y;
	const f32 dx = p.X - fr, dz = p.Z - fc;
	// The cell is split along the same diagonal as in walkPatch. With a = 10, b = 14, d = 12, dx =
	// 0.75 and dz = 0.25, the first triangle applies and gives 10 + 3 - 0.5 = 12.5.
	const f32 h = dx > dz ? a + (b - a) * dx + (d - b) * dz : a + (e - a) * dz + (d - e) * dx;
	return h * Grid.Scale.Y + Grid.Position.Y;
}

// Fills buffer with the whole terrain at one step width, including patches that are out of view.
// The vertices come from Mesh, so they carry no scale, rotation or position.
void CTerrainSceneNode::getMeshBufferForLOD(IDynamicMeshBuffer& buffer, s32 LOD) const
{
	if (!Mesh->getMeshBufferCount())
		return;
	LOD = core::clamp(LOD, 0, core::max_(Grid.MaxLOD - 1, 0));
	IMeshBuffer* source = Mesh->getMeshBuffer(0);
	IVertexBuffer& out = buffer.getVertexBuffer();
	out.setType(video::EVT_2TCOORDS);
	out.set_used(0);
	out.reallocate(source->getVertexCount());
	const video::S3DVertex2TCoords* v = static_cast<const video::S3DVertex2TCoords*>(source->getVertices());
	for (u32 i = 0; i < source->getVertexCount(); ++i)
	{
		out.push_back(v[i]);
		vertex2(out, i) = v[i];
	}
	IIndexBuffer& ib = buffer.getIndexBuffer();
	ib.setType(RenderBuffer->getIndexType());
	ib.set_used(0);
	const s32 n = Grid.PatchesPerSide;
	for (s32 i = 0; i < n; ++i)
		for (s32 j = 0; j < n; ++j)
			walkPatch(i, j, LOD, [&](u32 index) { ib.push_back(index); });
	buffer.recalculateBoundingBox();
}

// Writes the indices of one patch and returns their number. An LOD of -1 means the patch's current
// level. The result is -1 for arguments out of range and -2 for a patch that is currently hidden;
// in both cases indices is left as it was.
s32 CTerrainSceneNode::getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD)
{
	const s32 n = Grid.PatchesPerSide;
	if (patchX < 0 || patchZ < 0 || patchX >= n || patchZ >= n || LOD < -1 || LOD > Grid.MaxLOD - 1)
		return -1;

	core::array<s32> saved;
	if (LOD != -1)
	{
		// patchVertexIndex compares stored levels, so giving all patches the requested one
		// switches off the edge snapping. The saved levels are put back below, since drawing
		// depends on them.
		getCurrentLODOfPatches(saved);
		for (STerrainPatch& p : Grid.Patches)
			p.LOD = LOD;
	}
	const s32 level = Grid.Patches[(u32)(patchX * n + patchZ)].LOD;
	s32 written = -2;
	if (level >= 0)
	{
		// This is an upper bound, trimmed after the walk: a 17-sample patch reserves 1734 entries
		// and uses 1536 at level 0.
		indices.setUsed((u32)(Grid.PatchSize * Grid.PatchSize * 6));
		u32 count = 0;
		walkPatch(patchX, patchZ, level, [&](u32 index) {
			if (count < indices.size())
				indices[count++] = index;
		});
		indices.setUsed(count);
		written = (s32)count;
	}
	if (LOD != -1)
		for (u32 k = 0; k < saved.size(); ++k)
			Grid.Patches[k].LOD = saved[k];
	return written;
}

// Lists the levels in patch order, patchX * PatchesPerSide + patchZ, with -1 for hidden patches.
// getIndicesForPatch relies on that order to restore them.
s32 CTerrainSceneNode::getCurrentLODOfPatches(core::array<s32>& LODs) const
{
	LODs.clear();
	for (const STerrainPatch& p : Grid.Patches)
		LODs.pushBack(p.LOD);
	return (s32)LODs.size();
}

// Stores the level without rebuilding the indices. It lasts until chooseLevels or
// computePatchBounds next assigns levels.
void CTerrainSceneNode::setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD)
{
	const s32 n = Grid.PatchesPerSide;
	if (patchX < 0 || patchZ < 0 || patchX >= n || patchZ >= n)
		return;
	// Levels beyond the grid's would step past the patch edge; they are held to the coarsest.
	Grid.Patches[(u32)(patchX * n + patchZ)].LOD = core::clamp(LOD, -1, core::max_(Grid.MaxLOD - 1, 0));
}

bool CTerrainSceneNode::overrideLODDistance(s32 LOD, f64 newDistance)
{
	DistancesOverridden = true;
	if (LOD < 0 || LOD > Grid.MaxLOD - 1 || LOD >= (s32)Grid.LODDistanceSq.size())
		return false;
	// chooseLevels compares squared distances, so the square is stored. The new value takes effect
	// the next time levels are chosen.
	Grid.LODDistanceSq[(u32)LOD] = newDistance * newDistance;
	return true;
}

// Rewrites the texture coordinates of the render vertices only; Mesh keeps the unscaled ones. The
// factors are stored even when no terrain is loaded.
void CTerrainSceneNode::scaleTexture(f32 scale1, f32 scale2)
{
	TextureScale1 = scale1;
	TextureScale2 = scale2;
	IVertexBuffer& rb = RenderBuffer->getVertexBuffer();
	const s32 n = Grid.Size;
	if (n < 2 || rb.size() < (u32)(n * n))
		return;
	const f32 step1 = scale1 / (f32)(n - 1), step2 = scale2 / (f32)(n - 1);
	const bool two = rb.getType() == video::EVT_2TCOORDS;
	for (s32 r = 0; r < n; ++r)
		for (s32 c = 0; c < n; ++c)
		{
			video::S3DVertex& v = rb.at((u32)(r * n + c));
			// At size 257 and a scale of 4 the step is 1/64, so the first coordinate runs from 1
			// down to -3 and spans the texture four times. A second scale of 0 makes the second
			// set copy the first.
			v.TCoords.set(1.f - r * step1, c * step1);
			if (two)
				vertex2(rb, (u32)(r * n + c)).TCoords2 = scale2 != 0.f
					? core::vector2df(1.f - r * step2, c * step2)
					: v.TCoords;
		}
	RenderBuffer->setDirty(BufferVertex);
}

// ---------------------------------------------------------------------------------------------
// Attributes and cloning

void CTerrainSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	out->addString("Heightmap", sceneFileName(FileSystem, HeightmapName, options).c_str());
	out->addFloat("TextureScale1", TextureScale1);
	out->addFloat("TextureScale2", TextureScale2);
	out->addInt("SmoothFactor", SmoothFactor);
}

void CTerrainSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	const io::path name = in->getAttributeAsString("Heightmap");
	f32 scale1 = in->getAttributeAsFloat("TextureScale1");
	f32 scale2 = in->getAttributeAsFloat("TextureScale2");
	const s32 smoothFactor = in->getAttributeAsInt("SmoothFactor");

	// Reloading is skipped when the name is unchanged, so reading back a node's own attributes
	// does not rebuild the terrain.
	if (!name.empty() && name != HeightmapName)
	{
		io::IReadFile* file = FileSystem ? FileSystem->openReadFile(name) : 0;
		if (file)
		{
			loadHeightMap(file, video::SColor(255, 255, 255, 255), smoothFactor);
			file->drop();
		}
		else
			os::log("could not open heightmap", name, LOG_INFORMATION);
	}
	// A scale of about zero would collapse the texture to a single point, so it is replaced by 1.
	if (core::equals(scale1, 0.f, 0.000001f))
		scale1 = 1.f;
	if (core::equals(scale2, 0.f, 0.000001f))
		scale2 = 1.f;
	if (!core::equals(scale1, TextureScale1, 0.000001f) || !core::equals(scale2, TextureScale2, 0.000001f))
		scaleTexture(scale1, scale2);
	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CTerrainSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CTerrainSceneNode* nb = new CTerrainSceneNode(newParent, newManager, FileSystem, ID, 4, TerrainPatch17,
		getPosition(), getRotation(), getScale());
	nb->cloneMembers(this, newManager);

	io::IReadFile* file = FileSystem && !HeightmapName.empty() ? FileSystem->openReadFile(HeightmapName) : 0;
	if (file)
	{
		nb->loadHeightMap(file, video::SColor(255, 255, 255, 255), 0);
		file->drop();
	}
	// Texture scale and materials are applied after loading, because loading creates the vertices
	// and the mesh buffer they are written to.
	nb->scaleTexture(TextureScale1, TextureScale2);
	// Taking the smaller count covers a clone whose height map could not be loaded and which has
	// no mesh buffer.
	const u32 buffers = core::min_(Mesh->getMeshBufferCount(), nb->Mesh->getMeshBufferCount());
	for (u32 i = 0; i < buffers; ++i)
		nb->Mesh->getMeshBuffer(i)->getMaterial() = Mesh->getMeshBuffer(i)->getMaterial();
	nb->RenderBuffer->getMaterial() = RenderBuffer->getMaterial();
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
