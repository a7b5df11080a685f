// The octree of a static mesh's triangles, one template over the three vertex kinds: cells hold
// the index runs of the triangles that fit them, and a query gathers the runs of the cells that
// overlap a box into preallocated draw lists.
#ifndef QEL_C_OCTREE_H_INCLUDED
#define QEL_C_OCTREE_H_INCLUDED

#include "core/aabbox3d.h"
#include "core/qelArray.h"
#include "scene/CMeshBuffer.h"

#include <cstring>
#include <memory>

namespace qel
{
namespace scene
{

//! Indices gathered for one mesh chunk by the last query.
struct SDrawList
{
	core::array<u16> Indices;
	//! Entries used by the last query; Indices is as large as the chunk's whole index list.
	s32 Count = 0;
	s32 Capacity = 0;
};

template <class T>
class Octree
{
public:
	//! A mesh buffer of the tree's vertex kind and the node's material it is drawn with.
	struct SMeshChunk : public CMeshBuffer<T>
	{
		s32 MaterialId = 0;
	};

	//! The triangles of one mesh chunk kept by a cell.
	struct SIndexChunk
	{
		core::array<u16> Indices;
		s32 MaterialId = 0;
	};

	//! Cells deeper than this are not split: float rounding can make a child's box the whole of
	//! its parent's, which would otherwise split the same triangles for ever.
	static constexpr u32 MaxDepth = 32;

	//! Builds the tree over the chunks; a cell with more than minimalPolysPerNode indices splits.
	Octree(const core::array<SMeshChunk*>& chunks, s32 minimalPolysPerNode)
		: CellCount(0)
	{
		core::array<SIndexChunk> list;
		list.reallocate(chunks.size());
		DrawLists.reallocate(chunks.size());
		for (u32 i = 0; i < chunks.size(); ++i)
		{
			const SMeshChunk* c = chunks[i];
			SDrawList draw;
			draw.Capacity = (s32)c->Indices.size();
			draw.Indices.setUsed(c->Indices.size());
			DrawLists.pushBack(draw);

			SIndexChunk ic;
			ic.MaterialId = c->MaterialId;
			// Only whole triangles naming existing vertices: a loose index would shift every
			// later triangle of a gathered list, a bad one would read past the vertices.
			const u32 whole = c->Indices.size() - c->Indices.size() % 3;
			ic.Indices.reallocate(whole);
			for (u32 t = 0; t < whole; t += 3)
			{
				const u16* tri = &c->Indices[t];
				if (tri[0] < c->Vertices.size() && tri[1] < c->Vertices.size() && tri[2] < c->Vertices.size())
				{
					ic.Indices.pushBack(tri[0]);
					ic.Indices.pushBack(tri[1]);
					ic.Indices.pushBack(tri[2]);
				}
			}
			list.pushBack(ic);
		}
		Root.reset(new SCell(list, chunks, minimalPolysPerNode, 0, CellCount));
	}

	//! Gathers into the draw lists the indices of every cell whose box meets the query box.
	void collectIndices(const core::aabbox3df& box)
	{
		for (u32 i = 0; i < DrawLists.size(); ++i)
			DrawLists[i].Count = 0;
		Root->collect(box, DrawLists, Undecided);
	}

	const core::array<SDrawList>& getDrawLists() const { return DrawLists; }

	//! Appends the boxes of the cells that meet the query box (each cell tested for itself).
	void collectBoxes(const core::aabbox3df& box, core::array<const core::aabbox3df*>& out) const
	{
		Root->collectBoxes(box, out);
	}

	//! Cells created while building.
	u32 getCellCount() const { return CellCount; }

	//! The root cell's box and the kept index counts per chunk, for inspecting the tree.
	struct SCell;
	const SCell* getRoot() const { return Root.get(); }

	enum EContainment
	{
		Undecided,
		PartlyInside,
		FullyInside
	};

	struct SCell
	{
		SCell(core::array<SIndexChunk>& list, const core::array<SMeshChunk*>& chunks, s32 minimalPolysPerNode,
			u32 depth, u32& cellCount)
			: Box(-1, -1, -1, 1, 1, 1)
		{
			++cellCount;
			u32 total = 0;
			bool first = true;
			for (u32 i = 0; i < list.size(); ++i)
			{
				const core::array<u16>& idx = list[i].Indices;
				const CMeshBuffer<T>* mesh = chunks[i];
				for (u32 j = 0; j < idx.size(); ++j)
				{
					const core::vector3df& p = mesh->Vertices[idx[j]].Pos;
					if (first)
						Box.reset(p);
					else
						Box.addInternalPoint(p);
					first = false;
				}
				total += idx.size();
			}
			if (total == 0)
				return;

			if ((s64)total > minimalPolysPerNode && !Box.isEmpty() && depth < MaxDepth)
			{
				const core::vector3df centre = Box.getCenter();
				core::vector3df corners[8];
				Box.getEdges(corners);
				for (u32 k = 0; k < 8; ++k)
				{
					core::aabbox3df childBox(centre);
					childBox.addInternalPoint(corners[k]);
					core::array<SIndexChunk> childList;
					childList.reallocate(list.size());
					bool moved = false;
					for (u32 i = 0; i < list.size(); ++i)
					{
						SIndexChunk child;
						child.MaterialId = list[i].MaterialId;
						core::array<u16> kept;
						const core::array<u16>& idx = list[i].Indices;
						const CMeshBuffer<T>* mesh = chunks[i];
						for (u32 t = 0; t + 2 < idx.size(); t += 3)
						{
							const bool inside = childBox.isPointInside(mesh->Vertices[idx[t]].Pos)
								&& childBox.isPointInside(mesh->Vertices[idx[t + 1]].Pos)
								&& childBox.isPointInside(mesh->Vertices[idx[t + 2]].Pos);
							core::array<u16>& to = inside ? child.Indices : kept;
							to.pushBack(idx[t]);
							to.pushBack(idx[t + 1]);
							to.pushBack(idx[t + 2]);
							moved = moved || inside;
						}
						list[i].Indices.swap(kept);
						childList.pushBack(child);
					}
					if (moved)
						Children[k].reset(new SCell(childList, chunks, minimalPolysPerNode, depth + 1, cellCount));
				}
			}
			Chunks.reset(new core::array<SIndexChunk>());
			Chunks->swap(list);
		}

		void collect(const core::aabbox3df& box, core::array<SDrawList>& lists, EContainment state) const
		{
			if (state != FullyInside)
			{
				if (!Box.intersectsWithBox(box))
					return;
				state = Box.isFullInside(box) ? FullyInside : PartlyInside;
			}
			if (Chunks)
			{
				for (u32 i = 0; i < Chunks->size(); ++i)
				{
					const core::array<u16>& idx = (*Chunks)[i].Indices;
					if (idx.empty())
						continue;
					SDrawList& d = lists[i];
					memcpy(d.Indices.pointer() + d.Count, idx.pointer(), idx.size() * sizeof(u16));
					d.Count += (s32)idx.size();
				}
			}
			for (const std::unique_ptr<SCell>& c : Children)
				if (c)
					c->collect(box, lists, state);
		}

		void collectBoxes(const core::aabbox3df& box, core::array<const core::aabbox3df*>& out) const
		{
			if (!Box.intersectsWithBox(box))
				return;
			out.pushBack(&Box);
			for (const std::unique_ptr<SCell>& c : Children)
				if (c)
					c->collectBoxes(box, out);
		}

		core::aabbox3df Box;
		//! The triangles kept by this cell, one entry per mesh chunk; null for a cell without any.
		std::unique_ptr<core::array<SIndexChunk>> Chunks;
		std::unique_ptr<SCell> Children[8];
	};

private:
	std::unique_ptr<SCell> Root;
	core::array<SDrawList> DrawLists;
	u32 CellCount;
};

} // end namespace scene
} // end namespace qel

#endif
