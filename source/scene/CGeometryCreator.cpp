// The geometry creator: cube, hill plane, terrain, arrow, sphere, cylinder, cone and volume light.
#include "scene/CGeometryCreator.h"
#include "scene/CMeshBuffer.h"
#include "scene/SMesh.h"
#include "scene/CMeshManipulator.h"
#include "os/qelLog.h"
#include "os/qelClock.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include <cmath>

namespace qel
{
namespace scene
{

namespace
{

// Computes basic shapes as indexed triangle meshes: vertices and 16-bit indices are filled in,
// bounding boxes are set, and the caller receives a new mesh with one reference to drop. Shapes
// that use a single buffer end in meshOf, and their vertex count is kept within what 16-bit
// indices can reach. Hill plane and terrain cut themselves into several buffers instead, and the
// arrow joins a cylinder and a cone. Input that is refused yields 0.
const video::SColor White(0xFFFFFFFF);

//! Wraps a finished buffer in a new mesh and drops the local reference.
SMesh* meshOf(SMeshBuffer* buffer)
{
	SMesh* mesh = new SMesh;
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	mesh->recalculateBoundingBox();
	return mesh;
}

//! Refuses a shape whose single 16-bit buffer would need more vertices than indices can reach.
bool fitsOneBuffer(u64 vertexCount, const c8* shape)
{
	if (vertexCount <= MaxVerticesPer16BitBuffer)
		return true;
	os::log(shape, "too many vertices for one mesh buffer with 16-bit indices", LOG_ERROR);
	return false;
}

} // end anonymous namespace

// --- cube ----------------------------------------------------------------------------------------

IMesh* CGeometryCreator::createCubeMesh(const core::vector3df& size) const
{
	struct CubeCorner
	{
		f32 x, y, z, nx, ny, nz, tu, tv;
	};
	// Twelve entries for eight corners: the last four repeat positions with other texture
	// coordinates, for the top and bottom faces. The normals point outward along the corner
	// diagonals, since each corner is shared by several faces.
	static const CubeCorner corners[12] = {
		{0, 0, 0, -1, -1, -1, 0, 1}, {1, 0, 0, 1, -1, -1, 1, 1}, {1, 1, 0, 1, 1, -1, 1, 0},
		{0, 1, 0, -1, 1, -1, 0, 0}, {1, 0, 1, 1, -1, 1, 0, 1}, {1, 1, 1, 1, 1, 1, 0, 0},
		{0, 1, 1, -1, 1, 1, 1, 0}, {0, 0, 1, -1, -1, 1, 1, 1}, {0, 1, 1, -1, 1, 1, 0, 1},
		{0, 1, 0, -1, 1, -1, 1, 1}, {1, 0, 1, 1, -1, 1, 1, 0}, {1, 0, 0, 1, -1, -1, 0, 0}};
	static const u16 indices[36] = {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5, 4, 6, 7, 4, 5, 6, 7, 3, 0, 7, 6, 3,
		9, 5, 2, 9, 8, 5, 0, 11, 10, 0, 10, 7};

	SMeshBuffer* buffer = new SMeshBuffer;
	buffer->Indices.reallocate(36);
	for (u16 index : indices)
		buffer->Indices.pushBack(index);
	buffer->Vertices.reallocate(12);
	// The origin lies inside the centred cube, so starting the box there does not enlarge it.
	buffer->BoundingBox.reset(0, 0, 0);
	for (const CubeCorner& c : corners)
	{
		video::S3DVertex v(c.x, c.y, c.z, c.nx, c.ny, c.nz, White, c.tu, c.tv);
		// Centring has to come before scaling: with size 10, corner (1, 0, 0) becomes (0.5, -0.5,
		// -0.5) and then (5, -5, -5).
		v.Pos -= core::vector3df(0.5f, 0.5f, 0.5f);
		v.Pos *= size;
		buffer->Vertices.pushBack(v);
		buffer->BoundingBox.addInternalPoint(v.Pos);
	}
	return meshOf(buffer);
}

// --- hill plane ----------------------------------------------------------------------------------

IMesh* CGeometryCreator::createHillPlaneMesh(const core::dimension2d<f32>& tileSize,
	const core::dimension2d<u32>& tileCount, video::SMaterial* material, f32 hillHeight,
	const core::dimension2d<f32>& countHillsIn, const core::dimension2d<f32>& textureRepeatCount) const
{
	const u32 W = tileCount.Width;
	const u32 H = tileCount.Height;
	if (!W || !H)
	{
		os::log("Hill plane needs at least one tile in each direction", LOG_ERROR);
		return 0;
	}
	// A plane beyond 16M vertices is a misuse, not a mesh anyone can draw.
	if (u64(W + u64(1)) * (H + u64(1)) > (u64(1) << 24))
	{
		os::log("Hill plane has too many tiles", LOG_ERROR);
		return 0;
	}
	core::dimension2d<f32> countHills(countHillsIn);
	// Anything below 0.01, zero and negative counts included, is taken as one hill.
	if (countHills.Width < 0.01f)
		countHills.Width = 1.f;
	if (countHills.Height < 0.01f)
		countHills.Height = 1.f;

	const core::vector2df center(W * tileSize.Width * 0.5f, H * tileSize.Height * 0.5f);
	const f32 tx = textureRepeatCount.Width / W;
	const f32 ty = textureRepeatCount.Height / H;

	// One buffer holds at most 65535 vertices: a larger plane is cut into blocks of whole columns
	// (and rows, for very tall planes) that share their edge vertices.
	const u32 blockRows = core::min_(H + 1, MaxVerticesPer16BitBuffer / 2);
	// A plane of 300 by 300 tiles has 301 rows, so a block takes 65535 / 301 = 217 columns; the
	// first covers columns 0 to 216 and the second 216 to 300. A block size is at least two rows
	// and two columns, so both loops advance.
	const u32 blockCols = core::min_(W + 1, MaxVerticesPer16BitBuffer / blockRows);

	SMesh* mesh = new SMesh;
	for (u32 x0 = 0;; x0 += blockCols - 1)
	{
		const u32 x1 = core::min_(x0 + blockCols - 1, W);
		for (u32 y0 = 0;; y0 += blockRows - 1)
		{
			const u32 y1 = core::min_(y0 + blockRows - 1, H);
			const u32 rows = y1 - y0 + 1;
			SMeshBuffer* buffer = new SMeshBuffer;
			buffer->Vertices.reallocate((x1 - x0 + 1) * rows);
			for (u32 x = x0; x <= x1; ++x)
			{
				for (u32 y = y0; y <= y1; ++y)
				{
					video::S3DVertex v;
					v.Pos.set(x * tileSize.Width - center.X, 0.f, y * tileSize.Height - center.Y);
					// V runs against y: it is 1 at y = 0 and 1 minus the vertical repeat count at
					// y = H.
					v.TCoords.set(x * tx, 1.f - y * ty);
					v.Color = White;
					// Pos.X runs from -center.X to center.X, so one hill in width is one full sine
					// period, from -PI to PI; depth does the same with the cosine. A hillHeight
					// near zero skips this and keeps the plane flat.
					if (!core::isZero(hillHeight))
						v.Pos.Y = std::sin(countHills.Width * v.Pos.X * core::PI / center.X) *
							std::cos(countHills.Height * v.Pos.Z * core::PI / center.Y) * hillHeight;
					buffer->Vertices.pushBack(v);
				}
			}
			buffer->Indices.reallocate((x1 - x0) * (y1 - y0) * 6);
			for (u32 x = 0; x < x1 - x0; ++x)
			{
				for (u32 y = 0; y < rows - 1; ++y)
				{
					// Vertices were stored column by column, so c + 1 is the next row and c + rows
					// the next column. With rows = 3, tile x = 1, y = 0 gives the triangles 3, 4,
					// 6 and 4, 7, 6.
					const u16 c = static_cast<u16>(y + rows * x);
					const u16 idx[6] = {c, u16(c + 1), u16(c + rows), u16(c + 1), u16(c + rows + 1), u16(c + rows)};
					for (u16 i : idx)
						buffer->Indices.pushBack(i);
				}
			}
			// No normal was set above; they are derived from the triangles, so heights and indices
			// must be in place first.
			recalculateBufferNormals(buffer, false, false);
			if (material)
				buffer->Material = *material;
			buffer->setHardwareMappingHint(MappingStatic);
			buffer->recalculateBoundingBox();
			mesh->addMeshBuffer(buffer);
			buffer->drop();
			if (y1 == H)
				break;
		}
		if (x1 == W)
			break;
	}
	mesh->recalculateBoundingBox();
	return mesh;
}

// --- terrain -------------------------------------------------------------------------------------

IMesh* CGeometryCreator::createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
	const core::dimension2d<f32>& stretchSize, f32 maxHeight, video::IVideoDriver* driver,
	const core::dimension2d<u32>& defaultVertexBlockSize, bool debugBorders) const
{
	if (!texture || !heightmap)
		return 0;
	const core::dimension2d<u32> hMap = heightmap->getDimension();
	const core::dimension2d<u32> tMap = texture->getDimension();
	if (!hMap.Width || !hMap.Height)
		return 0;
	// Texture pixels per heightmap sample: a texture 512 pixels wide over a map 256 wide gives 2.
	const core::vector2df thRel(f32(tMap.Width) / hMap.Width, f32(tMap.Height) / hMap.Height);
	const f32 heightScale = maxHeight / 255.0f;
	const u32 tm = os::Clock::getRealTime() / 1000;

	// Blocks advance by their size less the shared row, so they need two vertices per side; and one
	// block must fit a 16-bit buffer.
	core::dimension2d<u32> block(core::clamp(defaultVertexBlockSize.Width, 2u, MaxVerticesPer16BitBuffer / 2),
		core::max_(defaultVertexBlockSize.Height, 2u));
	// Width is at most half the limit, so the quotient is at least 2; a requested block of 300 by
	// 300 becomes 300 by 65535 / 300 = 218.
	block.Height = core::min_(block.Height, MaxVerticesPer16BitBuffer / block.Width);
	// With 1, a block starts on the last row or column of its neighbour and the surface is closed.
	// With 0, neighbours share nothing and a gap one cell wide shows the borders.
	const u32 borderSkip = debugBorders ? 0 : 1;

	SMesh* mesh = new SMesh;
	for (u32 py = 0;;)
	{
		const u32 blockH = core::min_(block.Height, hMap.Height - py);
		for (u32 px = 0;;)
		{
			const u32 blockW = core::min_(block.Width, hMap.Width - px);
			SMeshBuffer* buffer = new SMeshBuffer;
			buffer->setHardwareMappingHint(MappingStatic);
			buffer->Vertices.reallocate(blockW * blockH);
			for (u32 y = 0; y < blockH; ++y)
			{
				for (u32 x = 0; x < blockW; ++x)
				{
					const f32 height = heightScale * heightmap->getPixel(px + x, py + y).getAverage();
					// Texture coordinates refer to the block's own texture and fall in the middle
					// of each vertex's share: 4 vertices across give 0.125, 0.375, 0.625 and
					// 0.875.
					buffer->Vertices.pushBack(video::S3DVertex(
						core::vector3df((px + x) * stretchSize.Width, height, (py + y) * stretchSize.Height),
						core::vector3df(0, 1, 0), White,
						core::vector2df((x + 0.5f) / blockW, (y + 0.5f) / blockH)));
				}
			}
			for (u32 y = 0; y + 1 < blockH; ++y)
			{
				for (u32 x = 0; x + 1 < blockW; ++x)
				{
					// Vertices lie row by row here, unlike in the hill plane, so c + blockW is the
					// same column in the next row.
					const u16 c = static_cast<u16>(y * blockW + x);
					const u16 idx[6] = {c, u16(c + blockW), u16(c + 1), u16(c + 1), u16(c + blockW), u16(c + 1 + blockW)};
					for (u16 i : idx)
						buffer->Indices.pushBack(i);
				}
			}
			recalculateBufferNormals(buffer, false, false);

			if (!buffer->Vertices.empty())
			{
				// Clock value and buffer count make the name, for example terrain12_0 and then
				// terrain12_1; the count is read before this buffer is added, so it starts at 0.
				core::stringc name("terrain");
				name += tm;
				name += "_";
				name += mesh->getMeshBufferCount();
				const core::dimension2d<u32> size(static_cast<u32>(blockW * thRel.X), static_cast<u32>(blockH * thRel.Y));
				const core::vector2d<s32> from(static_cast<s32>(px * thRel.X), static_cast<s32>(py * thRel.Y));
				// Without a driver, image stays null, and the block is kept untextured with an
				// error logged.
				video::IImage* image = driver ? driver->createImage(texture->getColorFormat(), size) : 0;
				video::ITexture* t = 0;
				if (image)
				{
					texture->copyToEx(image, core::vector2d<s32>(0, 0),
						core::rect<s32>(from.X, from.Y, from.X + static_cast<s32>(size.Width), from.Y + static_cast<s32>(size.Height)));
					t = driver->addTextureFromImage(name, image);
					image->drop();
				}
				if (t)
				{
					buffer->Material.setTexture(0, t);
					core::stringc line("Generated terrain texture (");
					line += size.Width;
					line += "x";
					line += size.Height;
					line += ")";
					os::log(line.c_str(), name.c_str(), LOG_INFORMATION);
				}
				else
					os::log("Could not create terrain texture.", name.c_str(), LOG_ERROR);
			}
			buffer->recalculateBoundingBox();
			mesh->addMeshBuffer(buffer);
			buffer->drop();
			if (px + blockW >= hMap.Width)
				break;
			// For a map 10 wide with shared blocks of 4, px goes 0, 3, 6, and 6 + 4 ends the row.
			// A block that does not end it has the full width, at least 2, so px grows with each
			// step.
			px += blockW - borderSkip;
		}
		if (py + blockH >= hMap.Height)
			break;
		py += blockH - borderSkip;
	}
	mesh->recalculateBoundingBox();
	return mesh;
}

// --- arrow ---------------------------------------------------------------------------------------

IMesh* CGeometryCreator::createArrowMesh(const u32 tesselationCylinder, const u32 tesselationCone, const f32 height,
	const f32 cylinderHeight, const f32 widthCylinder, const f32 widthCone, const video::SColor colorCylinder,
	const video::SColor colorCone) const
{
	SMesh* mesh = static_cast<SMesh*>(
		createCylinderMesh(widthCylinder, cylinderHeight, tesselationCylinder, colorCylinder, false, 0.f));
	if (!mesh)
		return 0;
	SMesh* cone = static_cast<SMesh*>(
		createConeMesh(widthCone, height - cylinderHeight, tesselationCone, colorCone, colorCylinder, 0.f));
	if (!cone)
	{
		// Without a cone the finished cylinder is released too, so no half arrow is returned.
		mesh->drop();
		return 0;
	}
	for (u32 b = 0; b < cone->getMeshBufferCount(); ++b)
	{
		IMeshBuffer* buffer = cone->getMeshBuffer(b);
		// The cone is built standing on y = 0 and is lifted onto the cylinder: height 10 with
		// cylinderHeight 6 gives a cone of length 4 from 6 to 10.
		for (u32 i = 0; i < buffer->getVertexCount(); ++i)
			buffer->getPosition(i).Y += cylinderHeight;
		buffer->setDirty(BufferVertex);
		buffer->recalculateBoundingBox();
		mesh->addMeshBuffer(buffer);
	}
	// The arrow mesh now holds references to the cone's buffers, so they outlive the cone mesh.
	cone->drop();
	mesh->setHardwareMappingHint(MappingStatic);
	mesh->recalculateBoundingBox();
	return mesh;
}

// --- sphere --------------------------------------------------------------------------------------

IMesh* CGeometryCreator::createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY) const
{
	polyCountX = core::max_(polyCountX, 2u);
	polyCountY = core::max_(polyCountY, 2u);
	// Halving keeps at least two polygons per direction, so the loops below never run backwards.
	while (u64(polyCountX) * polyCountY > 32767)
	{
		// 300 by 300 is 90000 and becomes 150 by 150, which is 22500. With X at least 2, the Y *
		// (X + 1) + 2 vertices stay below 50000 and fit 16-bit indices.
		polyCountX = core::max_(polyCountX >> 1, 2u);
		polyCountY = core::max_(polyCountY >> 1, 2u);
	}
	const u32 X = polyCountX;
	const u32 Y = polyCountY;
	const u32 pitch = X + 1;

	SMeshBuffer* buffer = new SMeshBuffer;
	core::array<u16>& ind = buffer->Indices;
	ind.reallocate(X * Y * 6);
	auto tri = [&ind](u32 a, u32 b, u32 c) {
		ind.pushBack(static_cast<u16>(a));
		ind.pushBack(static_cast<u16>(b));
		ind.pushBack(static_cast<u16>(c));
	};
	u32 level = 0;
	for (u32 p1 = 0; p1 < Y - 1; ++p1)
	{
		for (u32 p2 = 0; p2 < X - 1; ++p2)
		{
			const u32 c = level + p2;
			tri(c + pitch, c, c + 1);
			tri(c + pitch, c + 1, c + 1 + pitch);
		}
		// The same two triangles as in the loop, for c = level + X - 1; their far edge is formed
		// by the seam vertices of both rings.
		tri(X + level + pitch - 1, X + level - 1, X + level);
		tri(X + level + pitch - 1, X + level, X + level + pitch);
		level += pitch;
	}
	// Indices of the two poles, which are appended after the Y rings, top first; the vertex code
	// below must keep that order.
	const u32 sq = pitch * Y;
	const u32 sq1 = sq + 1;
	const u32 sqm1 = (Y - 1) * pitch;
	for (u32 p2 = 0; p2 < X - 1; ++p2)
	{
		tri(sq, p2 + 1, p2);
		tri(sqm1 + p2, sqm1 + p2 + 1, sq1);
	}
	tri(sq, X, X - 1);
	tri(X + sqm1 - 1, sqm1, sq1);

	core::array<video::S3DVertex>& vtx = buffer->Vertices;
	vtx.reallocate(Y * pitch + 2);
	const f64 angleX = 2 * core::PI64 / X;
	const f64 angleY = core::PI64 / Y;
	for (u32 y = 0; y < Y; ++y)
	{
		const f64 ay = (y + 1) * angleY;
		const f64 sinay = std::sin(ay);
		for (u32 xz = 0; xz < X; ++xz)
		{
			const f64 axz = xz * angleX;
			const core::vector3df pos(static_cast<f32>(radius * std::cos(axz) * sinay),
				static_cast<f32>(radius * std::cos(ay)), static_cast<f32>(radius * std::sin(axz) * sinay));
			core::vector3df normal(pos);
			normal.normalize();
			f32 tu = 0.5f;
			// U is worked out on the first ring only; later rings copy it from the vertex one
			// pitch back, which has the same angle.
			if (y == 0)
			{
				// normal.X / sinay is the cosine of the angle around the axis, and acos maps it to
				// 0 to 0.5. The half with negative Z is then mirrored: a quarter turn gives 0.25,
				// three quarters give 0.25 and then 0.75. The clamp keeps rounding from pushing
				// the argument out of the domain of acos.
				if (normal.Y != -1.0f && normal.Y != 1.0f)
					tu = static_cast<f32>(std::acos(core::clamp(normal.X / sinay, -1.0, 1.0)) * 0.5 * core::RECIPROCAL_PI64);
				if (normal.Z < 0.0f)
					tu = 1 - tu;
			}
			else
				tu = vtx[vtx.size() - pitch].TCoords.X;
			vtx.pushBack(video::S3DVertex(pos, normal, White, core::vector2df(tu, static_cast<f32>(ay * core::RECIPROCAL_PI64))));
		}
		// The first vertex of the ring again, with U = 1 instead of 0, so the last column does not
		// run the texture backwards.
		video::S3DVertex seam(vtx[vtx.size() - X]);
		seam.TCoords.X = 1.0f;
		vtx.pushBack(seam);
	}
	vtx.pushBack(video::S3DVertex(0.0f, radius, 0.0f, 0.0f, 1.0f, 0.0f, White, 0.5f, 0.0f));
	vtx.pushBack(video::S3DVertex(0.0f, -radius, 0.0f, 0.0f, -1.0f, 0.0f, White, 0.5f, 1.0f));

	buffer->BoundingBox.reset(vtx[vtx.size() - 1].Pos);
	buffer->BoundingBox.addInternalPoint(vtx[vtx.size() - 2].Pos);
	buffer->BoundingBox.addInternalPoint(core::vector3df(radius, 0.0f, 0.0f));
	buffer->BoundingBox.addInternalPoint(core::vector3df(-radius, 0.0f, 0.0f));
	buffer->BoundingBox.addInternalPoint(core::vector3df(0.0f, 0.0f, radius));
	buffer->BoundingBox.addInternalPoint(core::vector3df(0.0f, 0.0f, -radius));
	buffer->setHardwareMappingHint(MappingStatic);
	return meshOf(buffer);
}

// --- cylinder and cone ---------------------------------------------------------------------------

IMesh* CGeometryCreator::createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& color,
	bool closeTop, f32 oblique) const
{
	tesselation = core::max_(tesselation, 1u);
	// tesselation + 1 passes of four vertices plus two cap centres: 8 gives 38. The 64-bit product
	// cannot wrap for a large u32.
	if (!fitsOneBuffer(4 * u64(tesselation) + 6, "Cylinder"))
		return 0;
	SMeshBuffer* buffer = new SMeshBuffer;
	const f32 step = 1.f / tesselation;
	const f32 recTesselation = core::reciprocal(static_cast<f32>(tesselation));
	buffer->Vertices.reallocate(tesselation * 4 + 4 + (closeTop ? 2 : 1));
	buffer->Indices.reallocate((tesselation * 2 + 1) * (closeTop ? 12 : 9));

	const f32 angleStep = (core::PI * 2.f) * recTesselation;
	// One pass beyond the circle: i == tesselation lands on the starting angle with U = 1, so the
	// last side strip ends there instead of jumping back to U = 0.
	for (u32 i = 0; i <= tesselation; ++i)
	{
		const f32 angle = angleStep * i;
		const f32 tcx = i * step;
		const f32 halfAngle = angle + core::PI * step;
		const f32 pairs[2][3] = {{angle, tcx, 0.f}, {halfAngle, tcx + 0.5f * step, 0.f}};
		for (const auto& p : pairs)
		{
			video::S3DVertex bottom;
			bottom.Color = color;
			bottom.Pos.set(std::cos(p[0]) * radius, 0.f, std::sin(p[0]) * radius);
			bottom.Normal = bottom.Pos;
			bottom.Normal.normalize();
			bottom.TCoords.set(p[1], 0.f);
			buffer->Vertices.pushBack(bottom);

			video::S3DVertex top(bottom);
			top.Pos.X += oblique;
			top.Pos.Y = length;
			top.Normal = top.Pos;
			top.Normal.normalize();
			top.TCoords.Y = 1.f;
			buffer->Vertices.pushBack(top);
		}
	}

	core::array<u16>& ind = buffer->Indices;
	auto tri = [&ind](u32 a, u32 b, u32 c) {
		ind.pushBack(static_cast<u16>(a));
		ind.pushBack(static_cast<u16>(b));
		ind.pushBack(static_cast<u16>(c));
	};
	const u32 n = tesselation * 4;
	for (u32 i = 0; i != n; i += 2)
	{
		// Even indices are bottom vertices and odd ones top vertices, so i to i + 3 form one side
		// quad.
		tri(i + 2, i, i + 1);
		tri(i + 2, i + 1, i + 3);
	}
	tri(0, n, n + 1);
	tri(0, n + 1, 1);

	// bottom cap
	const u32 b = buffer->Vertices.size();
	buffer->Vertices.pushBack(video::S3DVertex(0.f, 0.f, 0.f, 0.f, -1.f, 0.f, color, 1.f, 1.f));
	for (u32 i = 0; i != n; i += 2)
		tri(b, i, i + 2);
	tri(b, n, 0);

	if (closeTop)
	{
		const u32 t = buffer->Vertices.size();
		buffer->Vertices.pushBack(video::S3DVertex(oblique, length, 0.f, 0.f, 1.f, 0.f, color, 0.f, 0.f));
		// Uses the odd, top indices and the opposite turn to the bottom fan, so that the two caps
		// face away from each other.
		for (u32 i = 0; i != n; i += 2)
			tri(i + 1, t, i + 3);
		tri(n + 1, t, 1);
	}
	buffer->recalculateBoundingBox();
	buffer->setHardwareMappingHint(MappingStatic);
	return meshOf(buffer);
}

IMesh* CGeometryCreator::createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colorTop,
	const video::SColor& colorBottom, f32 oblique) const
{
	tesselation = core::max_(tesselation, 1u);
	if (!fitsOneBuffer(2 * u64(tesselation) + 2, "Cone"))
		return 0;
	SMeshBuffer* buffer = new SMeshBuffer;
	const f32 angleStep = (core::PI * 2.f) / tesselation;
	const f32 angleStepHalf = angleStep * 0.5f;
	buffer->Vertices.reallocate(tesselation * 2 + 2);
	buffer->Indices.reallocate(tesselation * 12);

	for (u32 i = 0; i != tesselation; ++i)
	{
		const f32 angle = angleStep * f32(i);
		for (const f32 a : {angle, angle + angleStepHalf})
		{
			video::S3DVertex v;
			v.Color = colorTop;
			v.Pos.set(radius * std::cos(a), 0.0f, radius * std::sin(a));
			v.Normal = v.Pos;
			v.Normal.normalize();
			buffer->Vertices.pushBack(v);
		}
	}
	// Taken before the tip and the base centre are appended: those get the indices n and n + 1,
	// and the ring is 0 to n - 1.
	const u32 n = buffer->Vertices.size();
	core::array<u16>& ind = buffer->Indices;
	auto tri = [&ind](u32 a, u32 b, u32 c) {
		ind.pushBack(static_cast<u16>(a));
		ind.pushBack(static_cast<u16>(b));
		ind.pushBack(static_cast<u16>(c));
	};

	const u32 a = n;
	buffer->Vertices.pushBack(video::S3DVertex(oblique, length, 0.f, 0.f, 1.f, 0.f, colorTop, 0.f, 0.f));
	for (u32 i = 0; i != n - 1; ++i)
		tri(i, a, i + 1);
	tri(n - 1, a, 0);

	const u32 b = n + 1;
	buffer->Vertices.pushBack(video::S3DVertex(0.f, 0.f, 0.f, 0.f, -1.f, 0.f, colorBottom, 0.f, 0.f));
	// Turns the other way round from the side fan, so the base faces down.
	for (u32 i = 0; i != n - 1; ++i)
		tri(b, i, i + 1);
	tri(b, n - 1, 0);

	buffer->recalculateBoundingBox();
	buffer->setHardwareMappingHint(MappingStatic);
	return meshOf(buffer);
}

// --- volume light --------------------------------------------------------------------------------

IMesh* CGeometryCreator::createVolumeLightMesh(const u32 subdivideUIn, const u32 subdivideVIn,
	const video::SColor footColor, const video::SColor tailColor, const f32 lpDistance,
	const core::vector3df& lightDim) const
{
	// No subdivision would divide by zero; one is the least there is.
	const u32 subdivideU = core::max_(subdivideUIn, 1u);
	const u32 subdivideV = core::max_(subdivideVIn, 1u);
	// Counts indices: 6 for the foot, and 12 for each of the subdivideU + 1 and subdivideV + 1
	// passes, so 32 and 32 give 66 * 12 + 6 = 798. It also bounds the vertices, as add creates at
	// most one per index.
	const u64 room = (u64(subdivideU) + subdivideV + 2) * 12 + 6;
	if (!fitsOneBuffer(room, "Volume light"))
		return 0;

	SMeshBuffer* buffer = new SMeshBuffer;
	buffer->Vertices.reallocate(static_cast<u32>(room));
	buffer->Indices.reallocate(static_cast<u32>(room));

	// Vertices are shared by value: an equal vertex already present is reused.
	auto add = [buffer](const core::vector3df& pos, video::SColor color, f32 tu, f32 tv) {
		const video::S3DVertex v(pos, core::vector3df(0, 0, 0), color, core::vector2df(tu, tv));
		s32 index = buffer->Vertices.linearSearch(v);
		if (index < 0)
		{
			index = static_cast<s32>(buffer->Vertices.size());
			buffer->Vertices.pushBack(v);
		}
		buffer->Indices.pushBack(static_cast<u16>(index));
	};

	const core::vector3df lightPoint(0, -(lightDim.Y * lpDistance), 0);
	const f32 ax = lightDim.X * 0.5f;
	const f32 az = lightDim.Z * 0.5f;
	// Extends the ray from lightPoint through a foot point by lightDim.Y. With lightDim.Y = 4 and
	// lpDistance = 1, lightPoint is (0, -4, 0); foot (3, 0, 0) gives the direction (0.6, 0.8, 0)
	// and the tail (5.4, 3.2, 0).
	auto tail = [&](const core::vector3df& foot) {
		core::vector3df t = foot - lightPoint;
		t.normalize();
		return t * lightDim.Y + foot;
	};
	// A half turn about the Y axis. lightPoint lies on that axis, so the mirrored tail is the tail
	// of the mirrored foot and need not be computed again.
	auto mirrored = [](const core::vector3df& t) { return core::vector3df(-t.X, t.Y, -t.Z); };

	add(core::vector3df(-ax, 0, az), footColor, 0, 1);
	add(core::vector3df(ax, 0, az), footColor, 1, 1);
	add(core::vector3df(ax, 0, -az), footColor, 1, 0);
	add(core::vector3df(ax, 0, -az), footColor, 1, 0);
	add(core::vector3df(-ax, 0, -az), footColor, 0, 0);
	add(core::vector3df(-ax, 0, az), footColor, 0, 1);

	// The steps need both ends, hence <=: width 4 with 2 steps gives sheets at x = -2, 0 and 2.
	// Each pass adds a sheet and its half-turn counterpart at -x.
	for (u32 i = 0; i <= subdivideU; ++i)
	{
		const f32 x = -ax + i * lightDim.X / subdivideU;
		const f32 tu = f32(i) / subdivideU;
		const core::vector3df t1 = tail(core::vector3df(x, 0, -az));
		const core::vector3df t2 = tail(core::vector3df(x, 0, az));
		add(core::vector3df(x, 0, az), footColor, tu, 1);
		add(core::vector3df(x, 0, -az), footColor, tu, 0);
		add(t2, tailColor, tu, 1);
		add(core::vector3df(x, 0, -az), footColor, tu, 0);
		add(t1, tailColor, tu, 0);
		add(t2, tailColor, tu, 1);
		add(mirrored(t2), tailColor, tu, 1);
		add(core::vector3df(-x, 0, -az), footColor, tu, 1);
		add(core::vector3df(-x, 0, az), footColor, tu, 0);
		add(core::vector3df(-x, 0, az), footColor, tu, 0);
		add(mirrored(t1), tailColor, tu, 0);
		add(mirrored(t2), tailColor, tu, 1);
	}

	for (u32 j = 0; j <= subdivideV; ++j)
	{
		const f32 z = -az + j * lightDim.Z / subdivideV;
		const f32 tv = f32(j) / subdivideV;
		const core::vector3df t3 = tail(core::vector3df(-ax, 0, z));
		const core::vector3df t4 = tail(core::vector3df(ax, 0, z));
		add(core::vector3df(-ax, 0, z), footColor, 0, tv);
		add(core::vector3df(ax, 0, z), footColor, 1, tv);
		add(t4, tailColor, 1, tv);
		add(t4, tailColor, 1, tv);
		add(t3, tailColor, 0, tv);
		add(core::vector3df(-ax, 0, z), footColor, 0, tv);
		add(core::vector3df(ax, 0, -z), footColor, 0, tv);
		add(core::vector3df(-ax, 0, -z), footColor, 1, tv);
		add(mirrored(t4), tailColor, 1, tv);
		add(mirrored(t4), tailColor, 1, tv);
		add(mirrored(t3), tailColor, 0, tv);
		add(core::vector3df(ax, 0, -z), footColor, 0, tv);
	}

	buffer->Material.Type = video::MaterialType::OneTextureBlend;
	buffer->Material.Param1 = video::packTextureBlendFunc(video::BlendFactor::SrcColor, video::BlendFactor::SrcAlpha,
		video::ModulateFunc::Modulate1x, static_cast<u32>(video::AlphaSource::Texture));
	// The vertices were given zero normals, so lighting has nothing to work with.
	buffer->Material.Lighting = false;
	// The sheets overlap and blend, so none may hide another through the depth buffer.
	buffer->Material.ZWriteEnable = false;
	buffer->setDirty(BufferVertexAndIndex);
	buffer->setHardwareMappingHint(MappingStatic);
	buffer->recalculateBoundingBox();
	return meshOf(buffer);
}

} // end namespace scene
} // end namespace qel
