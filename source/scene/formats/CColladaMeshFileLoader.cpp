// Reader of Collada documents. The XML is read once into a small element tree (depth and element
// count bounded), then the visual scene is walked. Collada is right-handed; the engine is
// left-handed, so every point and matrix goes through a mirror (z negated for Y_UP files, y and z
// swapped for Z_UP files) and triangle corners are taken in reverse. Texture v runs upwards in
// Collada and downwards in the engine. Sizes in the file (count attributes, strides, offsets)
// are only trusted as far as the text holds the numbers.
#include "scene/formats/CColladaMeshFileLoader.h"
#include "scene/formats/meshFileChecks.h"
#include "scene/formats/meshKeys.h"
#include "core/qelNumbers.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IXMLReader.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "scene/IDummyTransformationSceneNode.h"
#include "scene/ILightSceneNode.h"
#include "scene/ICameraSceneNode.h"
#include "scene/IMeshManipulator.h"
#include "scene/ISceneManager.h"
#include "scene/ISkinnedMesh.h"
#include "video/IVideoDriver.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

// Builds a skinned mesh from the element tree that CDocument reads, with CLoad doing the
// conversion. CLoad walks the visual scene once, making a joint for each node and queueing the
// geometry it instances; it then reads the animation channels, computes global matrices, builds
// the buffers, bakes keys and finally adds weights to rigid parts. That order matters: channels
// look nodes up by id, rigid vertices are placed by the global matrices, and rigid weights depend
// on whether keys or skins were found. CLoad holds pointers into the document, so the document has
// to outlive it. When asked for, the same node list is also turned into scene nodes.
constexpr u32 MaxElementDepth = 256;
// Also ends the recursion of a node that instances itself through instance_node, and bounds nested
// animation elements.
constexpr u32 MaxNodeDepth = 128;
// The depth limit alone does not bound the node count: nodes that each instance the next one twice
// double the joints at every level.
constexpr u32 MaxJoints = 1u << 16;
// Applied twice: to the times read from one sampler and to the merged times of all channels of a
// joint.
constexpr u32 MaxKeysPerJoint = 1u << 16;
// Vertex numbers are kept as u16 in the indices, so a buffer must stay below 65,536 vertices.
constexpr u32 BufferVertexLimit = 65535 - 3;
// Key times are seconds; joint keys count frames at this rate.
constexpr f32 FramesPerSecond = 25.f;
const c8* const Format = "Collada";

// One XML element. The children are not owned: they point into the element store of the CDocument,
// so an element is of use only while its document lives.
struct SElement
{
	// The name without any namespace prefix, which is what the lookups below compare with.
	std::string Name;
	std::vector<std::pair<std::string, std::string>> Attributes;
	// Text and CDATA directly inside the element, joined in document order; the text of child
	// elements stays with the children.
	std::string Text;
	std::vector<const SElement*> Children;

	// Null tells a missing attribute from an empty one. The pointer is into this element's own
	// string.
	const c8* attribute(const c8* name) const
	{
		for (const auto& a : Attributes)
			if (a.first == name)
				return a.second.c_str();
		return 0;
	}
	// For callers to whom a missing attribute and an empty one mean the same.
	std::string attr(const c8* name) const
	{
		const c8* v = attribute(name);
		return v ? v : "";
	}
	// Looks at direct children only and gives the first match in document order, or null.
	const SElement* child(const c8* name) const
	{
		for (const SElement* c : Children)
			if (c->Name == name)
				return c;
		return 0;
	}
	template <class F> void each(const c8* name, F f) const
	{
		for (const SElement* c : Children)
			if (c->Name == name)
				f(*c);
	}
};

//! The element tree of a document; false for a document that is not well formed or too deep.
class CDocument
{
public:
	// Keeps a stack of the open elements while reading events; a new element becomes a child of
	// the top one. Fails on a second root, an unmatched end tag, too much nesting or elements
	// still open at the end.
	bool read(io::IXMLReaderUTF8* reader)
	{
		std::vector<SElement*> open;
		while (reader->readNext())
		{
			switch (reader->getNodeType())
			{
			case io::NODE_ELEMENT:
			{
				// Tested before the element is made, so with 256 elements open the next one is
				// refused even if it is empty.
				if (open.size() >= MaxElementDepth)
					return false;
				Elements.emplace_back();
				SElement* e = &Elements.back();
				const c8* name = reader->getNodeName();
				// Prefixed names ("c:node") are read without their prefix.
				const c8* colon = std::strchr(name, ':');
				e->Name = colon ? colon + 1 : name;
				for (u32 i = 0; i < reader->getAttributeCount(); ++i)
					e->Attributes.emplace_back(reader->getAttributeNameAt(static_cast<s32>(i)),
						reader->getAttributeValueAt(static_cast<s32>(i)));
				if (open.empty())
				{
					if (Root)
						return false;
					Root = e;
				}
				else
					open.back()->Children.push_back(e);
				// An empty element such as <input/> gets no end event, so pushing it would leave
				// it open and make later elements its children.
				if (!reader->isEmptyElement())
					open.push_back(e);
				// With duplicate ids emplace keeps the first element, so references lead to the
				// earliest one in the document.
				if (const c8* id = e->attribute("id"))
					Ids.emplace(id, e);
				break;
			}
			case io::NODE_ELEMENT_END:
				if (open.empty())
					return false;
				open.pop_back();
				break;
			case io::NODE_TEXT:
			case io::NODE_CDATA:
				if (!open.empty())
					open.back()->Text += reader->getNodeData();
				break;
			default:
				break;
			}
		}
		// A document without any element leaves Root null and fails here too.
		return Root && open.empty();
	}

	//! The element a "#id" reference (or a bare id) names, or null.
	const SElement* find(const std::string& url) const
	{
		// "#box" and "box" both look up "box". Any other form of address is looked up as it
		// stands.
		const std::string id = !url.empty() && url[0] == '#' ? url.substr(1) : url;
		auto it = Ids.find(id);
		return it == Ids.end() ? 0 : it->second;
	}

	const SElement* Root = 0;

private:
	// A deque because adding at its end leaves existing elements where they are; Root, Ids,
	// Children and the open stack all hold pointers to them.
	std::deque<SElement> Elements;
	std::unordered_map<std::string, const SElement*> Ids;
};

bool isSpace(c8 c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

//! The reals of a text until it ends or stops being numbers.
std::vector<f32> reals(const std::string& text)
{
	// "1 2 x 4" gives 1 and 2: the caller sees a shorter list, not an error, and has to check the
	// size it needs.
	std::vector<f32> out;
	const c8* p = text.c_str();
	while (true)
	{
		while (isSpace(*p))
			++p;
		if (!*p)
			break;
		f32 v;
		const c8* end = core::parseFloat(p, v);
		// An unmoved pointer means no number was found; without this exit the loop would stay at
		// the same character.
		if (end == p)
			break;
		out.push_back(v);
		p = end;
	}
	return out;
}

//! The non-negative integers of a text; false when something else is met.
bool indices(const std::string& text, std::vector<u32>& out)
{
	// Numbers met before a bad character stay in out, so a caller that gets false has to discard
	// the list. A minus sign counts as bad.
	const c8* p = text.c_str();
	while (true)
	{
		while (isSpace(*p))
			++p;
		if (!*p)
			return true;
		// The digit test also makes sure that parseUnsigned consumes at least one character, so
		// the loop moves on.
		if (*p < '0' || *p > '9')
			return false;
		const c8* end;
		out.push_back(core::parseUnsigned(p, &end));
		p = end;
	}
}

std::vector<std::string> words(const std::string& text)
{
	std::vector<std::string> out;
	size_t i = 0;
	while (i < text.size())
	{
		while (i < text.size() && isSpace(text[i]))
			++i;
		const size_t start = i;
		while (i < text.size() && !isSpace(text[i]))
			++i;
		if (i > start)
			out.push_back(text.substr(start, i - start));
	}
	return out;
}

//! A source's numbers with the accessor that reads them.
struct SSource
{
	// Filled from float_array; for Name_array and IDREF_array the entries go to Names instead and
	// this stays empty.
	std::vector<f32> Values;
	std::vector<std::string> Names;
	// Number of items, not of numbers; readSource cuts it to what the array holds.
	u32 Count = 0;
	u32 Stride = 1;
	u32 Offset = 0;

	//! Component k of item i, 0 when the data does not have it.
	f32 at(u32 i, u32 k) const
	{
		// Worked out in 64 bits so that a large index cannot wrap. With offset 0 and stride 3,
		// component 1 of item 2 is Values[7]. Asking a source of stride 2 for component 2 gives 0
		// and not the next item's first number.
		const u64 p = Offset + static_cast<u64>(i) * Stride + k;
		return k < Stride && p < Values.size() ? Values[p] : 0.f;
	}
	bool has(u32 i) const { return i < Count; }
};

SSource readSource(const SElement* e)
{
	// A null element gives a source with a count of 0, for which has() is false for every index.
	SSource s;
	if (!e)
		return s;
	if (const SElement* a = e->child("float_array"))
		s.Values = reals(a->Text);
	else if (const SElement* n = e->child("Name_array"))
		s.Names = words(n->Text);
	else if (const SElement* r = e->child("IDREF_array"))
		s.Names = words(r->Text);
	const SElement* technique = e->child("technique_common");
	const SElement* accessor = technique ? technique->child("accessor") : 0;
	const u64 items = s.Values.empty() ? s.Names.size() : s.Values.size();
	if (accessor)
	{
		const s64 stride = std::atoll(accessor->attr("stride").c_str());
		const s64 offset = std::atoll(accessor->attr("offset").c_str());
		// A missing stride attribute reads as 0 and so becomes 1; strides above 64 are replaced by
		// 1 as well.
		s.Stride = stride > 0 && stride <= 64 ? static_cast<u32>(stride) : 1;
		// Keeping the offset within the array keeps the subtraction for fits below from wrapping.
		s.Offset = offset > 0 && static_cast<u64>(offset) <= items ? static_cast<u32>(offset) : 0;
		const s64 count = std::atoll(accessor->attr("count").c_str());
		// Whole items only: 10 numbers with offset 1 and stride 3 hold 3 items, so a count
		// attribute of 100 is cut to 3.
		const u64 fits = (items - s.Offset) / s.Stride;
		s.Count = count > 0 ? static_cast<u32>(std::min<u64>(static_cast<u64>(count), fits)) : 0;
	}
	else
		s.Count = static_cast<u32>(items);
	return s;
}

// File space to engine space; every mirror used is its own inverse.
struct SAxes
{
	// Stays false for any up_axis text other than Z_UP, and for documents without one.
	bool ZUp = false;

	// The point (1, 2, 3) becomes (1, 3, 2) in a Z_UP file and (1, 2, -3) otherwise.
	core::vector3df point(f32 x, f32 y, f32 z) const
	{
		return ZUp ? core::vector3df(x, z, y) : core::vector3df(x, y, -z);
	}
	// Mirrors on both sides, so that a converted matrix moves converted points just as the
	// original moves the original ones. As the mirror undoes itself, the product of two converted
	// matrices equals the converted product; local matrices can therefore be converted one at a
	// time and multiplied later.
	core::matrix4 matrix(const core::matrix4& m) const
	{
		core::matrix4 c(core::matrix4::EM4CONST_NOTHING);
		c.makeIdentity();
		if (ZUp)
		{
			// These four entries exchange the y and z axes, matching what point() does for Z_UP
			// files.
			c[5] = c[10] = 0;
			c[6] = c[9] = 1;
		}
		else
			c[10] = -1;
		return c * m * c;
	}
};

//! A matrix from 16 reals written row by row.
core::matrix4 rowMajor(const f32* v)
{
	// The number at row r, column c of the text goes to m[c * 4 + r], so the translation, at
	// places 3, 7 and 11 of the text, lands in m[12], m[13] and m[14]. The caller must supply 16
	// values; those that are not finite become 0.
	core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
	for (u32 r = 0; r < 4; ++r)
		for (u32 c = 0; c < 4; ++c)
			m[c * 4 + r] = std::isfinite(v[r * 4 + c]) ? v[r * 4 + c] : 0.f;
	return m;
}

core::matrix4 axisRotation(f32 x, f32 y, f32 z, f32 degrees)
{
	core::matrix4 m;
	const f32 len = std::sqrt(x * x + y * y + z * z);
	// The comparison is negated so that a length that is not a number is caught along with zero;
	// such axes give no rotation.
	if (!(len > 0.f) || !std::isfinite(degrees))
		return m;
	x /= len;
	y /= len;
	z /= len;
	// A quarter turn about (0, 0, 1) has c = 0 and s = 1, which gives m[1] = 1 and m[4] = -1: the
	// x axis turns onto the y axis.
	const f32 a = degrees * core::DEGTORAD;
	const f32 c = std::cos(a), s = std::sin(a), t = 1 - c;
	// Column-major: m[col * 4 + row].
	m[0] = t * x * x + c;
	m[1] = t * x * y + s * z;
	m[2] = t * x * z - s * y;
	m[4] = t * x * y - s * z;
	m[5] = t * y * y + c;
	m[6] = t * y * z + s * x;
	m[8] = t * x * z + s * y;
	m[9] = t * y * z - s * x;
	m[10] = t * z * z + c;
	return m;
}

//! One transform element of a node; Values may be replaced while animating.
struct STransform
{
	std::string Kind;
	// The name by which animation channels address this transform within its node.
	std::string Sid;
	std::vector<f32> Values;
};

core::matrix4 transformMatrix(const STransform& t)
{
	core::matrix4 m;
	// Missing or non-finite values read as 0, so a short translate or rotate still gives a matrix.
	auto v = [&](u32 i) { return i < t.Values.size() && std::isfinite(t.Values[i]) ? t.Values[i] : 0.f; };
	if (t.Kind == "matrix" && t.Values.size() >= 16)
		m = rowMajor(t.Values.data());
	else if (t.Kind == "translate")
		m.setTranslation(core::vector3df(v(0), v(1), v(2)));
	else if (t.Kind == "rotate")
		m = axisRotation(v(0), v(1), v(2), v(3));
	else if (t.Kind == "scale" && t.Values.size() >= 3)
	{
		// Scale is applied only with all three values present, because a missing one read as 0
		// would flatten the node.
		m[0] = v(0);
		m[5] = v(1);
		m[10] = v(2);
	}
	return m;
}

core::matrix4 stackMatrix(const std::vector<STransform>& stack)
{
	// Multiplied in document order, so the last transform listed acts on a point first: with
	// translate before scale, the point is scaled and then moved. The result is in file space;
	// callers pass it through SAxes::matrix.
	core::matrix4 m;
	for (const STransform& t : stack)
		m = m * transformMatrix(t);
	return m;
}

//! An animated element of a node: which transform, which value (or all), times and values.
struct SChannel
{
	// Index into the node's Stack.
	u32 Transform = 0;
	// -1 when the channel replaces all values of the transform, otherwise the index of the one
	// value it drives.
	s32 Member = -1;
	// In seconds. A stored channel has at least one time, all are finite, and there are no more of
	// them than output items.
	std::vector<f32> Times;
	SSource Output;
};

// Pairs a joint of the mesh with the element it came from. CLoad lists the nodes parents first,
// and the later passes depend on that order.
struct SNode
{
	// Null for the single joint made when the document has no visual scene.
	const SElement* Element = 0;
	ISkinnedMesh::SJoint* Joint = 0;
	// The rest values in document order. bakeKeys animates a copy, so these are not changed by it.
	std::vector<STransform> Stack;
	std::vector<SChannel> Channels;
	// Node to mesh space at rest, in engine axes; valid once computeGlobals has run.
	core::matrix4 Global;
};

// A vertex of a built buffer, for weighting: its position index in the geometry.
struct SVertexOrigin
{
	u32 Buffer;
	u32 Vertex;
	// Several vertices can share one position, for instance along a texture seam; they all then
	// receive the weights of that position.
	u32 Position;
};

class CLoad
{
public:
	CLoad(ISceneManager* smgr, ISkinnedMesh* mesh, const io::path& name, const CDocument& doc)
		: SceneManager(smgr), Mesh(mesh), FileName(name), Doc(doc)
	{
		// "a/b/c.dae" gives the folder "a/b/", with its separator, so that a relative texture name
		// can be appended directly.
		const s32 slash = core::lastSeparator(FileName);
		Folder = slash >= 0 ? FileName.subString(0, slash + 1) : io::path();
	}

	// Fails only for a wrong root element or when a node limit is hit. A document without geometry
	// still succeeds with a warning.
	bool run()
	{
		const SElement* root = Doc.Root;
		if (root->Name != "COLLADA")
			return fail("no COLLADA element, not a Collada document");
		if (const SElement* asset = root->child("asset"))
			if (const SElement* up = asset->child("up_axis"))
				Axes.ZUp = words(up->Text) == std::vector<std::string>{"Z_UP"};

		// The scene the document instances is preferred; otherwise the first visual scene in the
		// library is taken.
		const SElement* scene = 0;
		if (const SElement* s = root->child("scene"))
			if (const SElement* i = s->child("instance_visual_scene"))
				scene = Doc.find(i->attr("url"));
		if (!scene)
			if (const SElement* lib = root->child("library_visual_scenes"))
				scene = lib->child("visual_scene");
		if (scene)
		{
			for (const SElement* n : scene->Children)
				if (n->Name == "node" && !addNode(*n, 0, 0))
					return fail("nodes nested too deeply or too many");
		}
		else if (const SElement* lib = root->child("library_geometries"))
		{
			// A document without a scene: every geometry once, unplaced.
			addJointFor(0, 0, "");
			// Node index 0 is the joint added just above, the only one there is in this case.
			lib->each("geometry", [&](const SElement& g) { pending(g, 0, 0); });
		}

		// Needs the walk to be over, since channels find their nodes through ById and their
		// transforms in Stack.
		readAnimations(root);
		// Must come before instantiate, which places rigid vertices by these matrices.
		computeGlobals();
		for (const SPending& p : Pending)
			instantiate(p);
		bakeKeys();
		// Decided only now because bakeKeys sets Animated and weighSkin, called from instantiate,
		// sets HasSkin. With neither, the vertices already sit at their final places and need no
		// weights.
		if (Animated || HasSkin)
			weighRigidInstances();
		if (!VertexBudget)
			os::log("Collada file: too many vertices, instances left out", FileName, LOG_WARNING);
		Finite.report(Format, FileName);
		if (Mesh->getMeshBuffers().empty())
			os::log("Collada file: no geometry in the visual scene", FileName, LOG_WARNING);
		// Matches the frame numbers made in bakeKeys, so that a key at 2 seconds, frame 50, is
		// reached after 2 seconds.
		Mesh->setAnimationSpeed(FramesPerSecond);
		return true;
	}

	//! The joints' local matrices, for the scene nodes built when instances are asked for.
	const std::vector<SNode>& nodes() const { return Nodes; }
	const CDocument& document() const { return Doc; }
	SAxes axes() const { return Axes; }

private:
	// An instance found during the walk, kept until all nodes are known: a skin may name joints
	// that come later in the scene.
	struct SPending
	{
		// Null for geometry taken straight from the library; materials are then looked up by the
		// primitive's own symbol.
		const SElement* Instance;
		const SElement* Geometry;
		// Null for rigid geometry, which follows its node instead.
		const SElement* Skin;
		u32 Node;
	};

	// Returns false in all cases, so a caller can report and leave in one statement. The second
	// log line adds the file name.
	bool fail(const c8* text)
	{
		logMeshFileFault(0, Format, text);
		os::log("Collada file could not be read", FileName, LOG_ERROR);
		return false;
	}

	u32 addJointFor(const SElement* e, ISkinnedMesh::SJoint* parent, const std::string& name)
	{
		SNode n;
		n.Element = e;
		n.Joint = Mesh->addJoint(parent);
		n.Joint->Name = name.c_str();
		// May move the whole list, so callers keep the returned index and not a reference to the
		// node.
		Nodes.push_back(n);
		return static_cast<u32>(Nodes.size() - 1);
	}

	bool addNode(const SElement& e, ISkinnedMesh::SJoint* parent, u32 depth)
	{
		// The refusal is passed up through all levels and fails the load; the scene is not cut
		// short silently.
		if (depth > MaxNodeDepth || Nodes.size() >= MaxJoints)
			return false;
		std::string name = e.attr("name");
		if (name.empty())
			name = e.attr("id");
		if (name.empty())
			name = e.attr("sid");
		const u32 index = addJointFor(&e, parent, name);
		// emplace keeps the first entry. A node that is instanced several times gets a joint for
		// each instance, and lookups by its id lead to the first.
		if (!e.attr("id").empty())
			ById.emplace(e.attr("id"), index);
		if (!e.attr("sid").empty())
			BySid.emplace(e.attr("sid"), index);
		ByName.emplace(name, index);
		for (const SElement* c : e.Children)
		{
			if (c->Name == "matrix" || c->Name == "translate" || c->Name == "rotate" || c->Name == "scale")
				Nodes[index].Stack.push_back(STransform{c->Name, c->attr("sid"), reals(c->Text)});
		}
		// Set only after the loop above has collected the full transform stack.
		Nodes[index].Joint->LocalMatrix = Axes.matrix(stackMatrix(Nodes[index].Stack));
		// The joint pointer and the index are used from here on, because the recursive calls below
		// add to Nodes and can move its entries.
		ISkinnedMesh::SJoint* joint = Nodes[index].Joint;
		for (const SElement* c : e.Children)
		{
			if (c->Name == "node")
			{
				if (!addNode(*c, joint, depth + 1))
					return false;
			}
			else if (c->Name == "instance_node")
			{
				// The target's subtree is built again below this joint, with joints and queued
				// geometry of its own.
				const SElement* target = Doc.find(c->attr("url"));
				if (target && target->Name == "node" && !addNode(*target, joint, depth + 1))
					return false;
			}
			else if (c->Name == "instance_geometry")
			{
				if (const SElement* g = Doc.find(c->attr("url")))
					pending(*g, c, index);
			}
			else if (c->Name == "instance_controller")
			{
				// Only a skin that refers directly to a geometry is queued; other controllers add
				// no geometry.
				const SElement* controller = Doc.find(c->attr("url"));
				const SElement* skin = controller ? controller->child("skin") : 0;
				const SElement* geometry = skin ? Doc.find(skin->attr("source")) : 0;
				if (geometry && geometry->Name == "geometry")
					Pending.push_back(SPending{c, geometry, skin, index});
			}
		}
		return true;
	}

	void pending(const SElement& geometry, const SElement* instance, u32 node)
	{
		if (geometry.Name == "geometry")
			Pending.push_back(SPending{instance, &geometry, 0, node});
	}

	void computeGlobals()
	{
		// Nodes come parents first.
		std::unordered_map<const ISkinnedMesh::SJoint*, u32> index;
		// Children are known only as joint pointers; this map leads from them back to their
		// entries in Nodes.
		for (u32 i = 0; i < Nodes.size(); ++i)
			index.emplace(Nodes[i].Joint, i);
		// For joints without a parent the local matrix is already the global one.
		for (u32 i = 0; i < Nodes.size(); ++i)
			Nodes[i].Global = Nodes[i].Joint->LocalMatrix;
		// As parents come before their children, a node's Global is final by the time its children
		// are multiplied by it.
		for (u32 i = 0; i < Nodes.size(); ++i)
			for (ISkinnedMesh::SJoint* c : Nodes[i].Joint->Children)
				Nodes[index[c]].Global = Nodes[i].Global * Nodes[index[c]].Joint->LocalMatrix;
	}

	// Materials ------------------------------------------------------------------------------

	video::SColor colourOf(const SElement* e) const
	{
		const SElement* c = e ? e->child("color") : 0;
		if (!c)
			return video::SColor(255, 255, 255, 255);
		std::vector<f32> v = reals(c->Text);
		// Missing components count as 1, so a colour of three numbers is opaque. Anything after
		// the fourth is dropped.
		v.resize(4, 1.f);
		// The test x > 0 is false for something that is not a number, which therefore gives 0. An
		// input of 0.5 gives 128.
		auto channel = [](f32 x) { return x > 0.f ? static_cast<u32>(std::min(x, 1.f) * 255.f + 0.5f) : 0u; };
		return video::SColor(channel(v[3]), channel(v[0]), channel(v[1]), channel(v[2]));
	}

	//! The file a texture's sampler leads to: through newparam sampler and surface (1.4), the
	//! sampler's instance_image (1.5), or an image id named directly (common in exporters).
	std::string imageFile(const SElement& profile, const std::string& sampler) const
	{
		std::string image = sampler;
		// A 1.4 file takes two steps, from sampler to surface and from surface to image id. The
		// limit ends chains that refer back to themselves.
		for (u32 step = 0; step < 4; ++step)
		{
			const SElement* param = 0;
			profile.each("newparam", [&](const SElement& p) {
				if (!param && p.attr("sid") == image)
					param = &p;
			});
			if (!param)
				break;
			if (const SElement* s = param->child("sampler2D"))
			{
				if (const SElement* src = s->child("source"))
					image = words(src->Text).empty() ? "" : words(src->Text)[0];
				else if (const SElement* inst = s->child("instance_image"))
					image = inst->attr("url");
			}
			else if (const SElement* surface = param->child("surface"))
			{
				const SElement* init = surface->child("init_from");
				image = init ? (words(init->Text).empty() ? "" : words(init->Text)[0]) : "";
			}
			else
				break;
		}
		const SElement* img = Doc.find(image);
		if (!img || img->Name != "image")
			return "";
		// In 1.5 files the path stands in a ref element inside init_from; in 1.4 files it is the
		// text of init_from itself.
		const SElement* init = img->child("init_from");
		if (init && init->child("ref"))
			init = init->child("ref");
		return init ? init->Text : "";
	}

	video::ITexture* texture(std::string uri) const
	{
		video::IVideoDriver* driver = SceneManager->getVideoDriver();
		while (!uri.empty() && isSpace(uri.back()))
			uri.pop_back();
		while (!uri.empty() && isSpace(uri.front()))
			uri.erase(0, 1);
		if (!driver || uri.empty())
			return 0;
		if (uri.compare(0, 7, "file://") == 0)
			uri = uri.substr(7);
		std::string path;
		for (size_t i = 0; i < uri.size(); ++i)
		{
			// Decodes URI escapes: "my%20wood.png" becomes "my wood.png". A percent sign without
			// two hex digits after it is kept as it is.
			if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1]))
				&& std::isxdigit(static_cast<unsigned char>(uri[i + 2])))
			{
				path += static_cast<c8>(std::stoi(uri.substr(i + 1, 2), 0, 16));
				i += 2;
			}
			else
				path += uri[i];
		}
		io::path file(path.c_str());
		// A leading slash or a drive letter such as "C:" marks an absolute path; other paths are
		// relative to the document's folder.
		const bool absolute = !path.empty() && (path[0] == '/' || (path.size() > 1 && path[1] == ':'));
		if (!absolute)
			file = Folder + file;
		return driver->getTextureFromPath(file);
	}

	video::SMaterial material(const std::string& materialId) const
	{
		video::SMaterial m;
		const SElement* mat = Doc.find(materialId);
		const SElement* inst = mat ? mat->child("instance_effect") : 0;
		const SElement* effect = inst ? Doc.find(inst->attr("url")) : 0;
		const SElement* profile = effect ? effect->child("profile_COMMON") : 0;
		const SElement* technique = profile ? profile->child("technique") : 0;
		// If any link from material to effect to technique is missing, the primitive gets a
		// default material.
		if (!technique)
			return m;
		const SElement* shading = 0;
		for (const c8* kind : {"phong", "blinn", "lambert", "constant"})
			if (!shading)
				shading = technique->child(kind);
		if (!shading)
			return m;
		if (const SElement* d = shading->child("diffuse"))
		{
			// A texture takes the place of the diffuse colour, and Diffuse then keeps its default.
			if (const SElement* t = d->child("texture"))
				m.setTexture(0, texture(imageFile(*profile, t->attr("texture"))));
			else
				m.Diffuse = colourOf(d);
		}
		if (const SElement* a = shading->child("ambient"))
			m.Ambient = colourOf(a);
		if (const SElement* s = shading->child("specular"))
			m.Specular = colourOf(s);
		// The colour is checked for first because colourOf answers white when there is none, which
		// would make the surface glow.
		if (const SElement* e = shading->child("emission"))
			if (e->child("color"))
				m.Emissive = colourOf(e);
		if (const SElement* s = shading->child("shininess"))
			if (const SElement* f = s->child("float"))
			{
				const std::vector<f32> v = reals(f->Text);
				// Negative and non-finite values leave the default; larger ones are cut to 128.
				if (!v.empty() && std::isfinite(v[0]) && v[0] >= 0.f)
					m.Shininess = std::min(v[0], 128.f);
			}
		return m;
	}

	//! The material id a primitive's symbol is bound to by the instance, else the symbol itself.
	std::string boundMaterial(const SElement* instance, const std::string& symbol) const
	{
		const SElement* bind = instance ? instance->child("bind_material") : 0;
		const SElement* tc = bind ? bind->child("technique_common") : 0;
		// If several bindings share the symbol, the last one wins.
		std::string target = symbol;
		if (tc)
			tc->each("instance_material", [&](const SElement& im) {
				if (im.attr("symbol") == symbol)
					target = im.attr("target");
			});
		return target;
	}

	// Geometry -------------------------------------------------------------------------------

	struct SInput
	{
		std::string Semantic;
		u32 Offset = 0;
		// Null for the VERTEX input, which stands for the inputs of the vertices element.
		// Otherwise it points into the Sources cache.
		const SSource* Source = 0;
	};

	const SSource* source(const std::string& url)
	{
		// Parsed once per address and shared, since several primitives and instances often use the
		// same source.
		auto it = Sources.find(url);
		if (it != Sources.end())
			return it->second.get();
		const SElement* e = Doc.find(url);
		// An address that names no source element gets an empty source, so the result is not null
		// and callers can use it directly.
		std::unique_ptr<SSource> s(new SSource(readSource(e && e->Name == "source" ? e : 0)));
		return Sources.emplace(url, std::move(s)).first->second.get();
	}

	void instantiate(const SPending& p)
	{
		const SElement* mesh = p.Geometry->child("mesh");
		if (!mesh)
			return;
		const SElement* vertices = mesh->child("vertices");
		std::vector<SInput> vertexInputs;
		if (vertices)
			vertices->each("input", [&](const SElement& i) {
				vertexInputs.push_back(SInput{i.attr("semantic"), 0, source(i.attr("source"))});
			});

		// Skinned vertices are placed by the bind shape; rigid ones by their node.
		core::matrix4 place = Nodes[p.Node].Global;
		if (p.Skin)
		{
			// Without a bind shape matrix the vertices stay where the geometry has them. The
			// skin's node does not place them.
			place.makeIdentity();
			if (const SElement* bsm = p.Skin->child("bind_shape_matrix"))
			{
				const std::vector<f32> v = reals(bsm->Text);
				if (v.size() >= 16)
					place = Axes.matrix(rowMajor(v.data()));
			}
		}
		// Buffers from this number on belong to this instance; weighSkin and the SRigid range both
		// depend on it.
		const u32 firstBuffer = Mesh->getMeshBuffers().size();
		std::vector<SVertexOrigin> origins;
		for (const SElement* prim : mesh->Children)
		{
			const bool triangles = prim->Name == "triangles";
			const bool polylist = prim->Name == "polylist";
			const bool polygons = prim->Name == "polygons";
			// Other primitive kinds, such as lines or strips, add nothing to the mesh.
			if (!triangles && !polylist && !polygons)
				continue;
			std::vector<SInput> inputs;
			u32 stride = 0;
			bool valid = true;
			prim->each("input", [&](const SElement& i) {
				const s64 offset = std::atoll(i.attr("offset").c_str());
				// A missing offset reads as 0. One out of range makes the whole primitive invalid,
				// as its corners could not be split up.
				if (offset < 0 || offset > 64)
				{
					valid = false;
					return;
				}
				SInput in{i.attr("semantic"), static_cast<u32>(offset), 0};
				if (in.Semantic != "VERTEX")
					in.Source = source(i.attr("source"));
				// Only the first set of texture coordinates is kept.
				if (in.Semantic == "TEXCOORD")
					for (const SInput& o : inputs)
						if (o.Semantic == "TEXCOORD")
							return;
				inputs.push_back(in);
				stride = std::max(stride, in.Offset + 1);
			});
			if (!valid || !stride)
				continue;
			// Corner lists: one per polygon.
			std::vector<std::vector<u32>> polys;
			std::vector<u32> p0;
			if (triangles || polylist)
			{
				const SElement* pe = prim->child("p");
				if (!pe || !indices(pe->Text, p0))
				{
					logMeshFileFault(0, Format, "primitive indices are not numbers, primitive skipped", LOG_WARNING);
					continue;
				}
			}
			std::vector<u32> counts;
			if (polylist)
			{
				const SElement* vc = prim->child("vcount");
				if (!vc || !indices(vc->Text, counts))
					continue;
			}
			else if (triangles)
				counts.assign(p0.size() / (3 * stride), 3);
			std::vector<std::vector<u32>> lists;
			if (polygons)
			{
				prim->each("p", [&](const SElement& pe) {
					lists.emplace_back();
					if (!indices(pe.Text, lists.back()))
						lists.back().clear();
				});
				prim->each("ph", [&](const SElement& ph) {
					// Only the outline of a polygon with holes is read, so the holes are filled.
					if (const SElement* pe = ph.child("p"))
					{
						lists.emplace_back();
						if (!indices(pe->Text, lists.back()))
							lists.back().clear();
					}
				});
			}
			else
			{
				size_t at = 0;
				for (u32 c : counts)
				{
					// In 64 bits, as the count comes from the file. With a stride of 2, counts of
					// 4 and 3 take 8 and then 6 indices; the first polygon that needs more than is
					// left ends the list.
					const u64 need = static_cast<u64>(c) * stride;
					if (need > p0.size() - at)
						break;
					lists.emplace_back(p0.begin() + at, p0.begin() + at + need);
					at += need;
				}
			}
			const video::SMaterial mat = material(boundMaterial(p.Instance, prim->attr("material")));
			buildPrimitive(lists, inputs, vertexInputs, stride, mat, place, origins);
		}
		if (p.Skin)
			weighSkin(p, firstBuffer, origins);
		else
			Rigid.push_back(SRigid{p.Node, firstBuffer, Mesh->getMeshBuffers().size()});
	}

	//! Corners of a polygon made into buffer vertices; a fan per polygon, corners reversed.
	void buildPrimitive(const std::vector<std::vector<u32>>& polys, const std::vector<SInput>& inputs,
		const std::vector<SInput>& vertexInputs, u32 stride, const video::SMaterial& mat,
		const core::matrix4& place, std::vector<SVertexOrigin>& origins)
	{
		SSkinMeshBuffer* buffer = 0;
		// Maps the full index tuple of a corner to its vertex in the current buffer. Corners that
		// agree in all indices share a vertex; a different normal or texture index makes a new
		// one.
		std::map<std::vector<u32>, u16> known;
		bool haveNormals = false;
		std::vector<SSkinMeshBuffer*> made;
		// Finds or makes the vertex of corner c and gives its number in out. False means that
		// there is none and out is not set.
		auto corner = [&](const std::vector<u32>& poly, u32 c, u16& out) -> bool {
			std::vector<u32> key(poly.begin() + c * stride, poly.begin() + (c + 1) * stride);
			auto it = known.find(key);
			if (it != known.end())
			{
				out = it->second;
				return true;
			}
			video::S3DVertex v;
			v.Color = video::SColor(255, 255, 255, 255);
			bool havePosition = false;
			u32 position = 0;
			auto apply = [&](const std::string& semantic, const SSource* s, u32 i) {
				// An index beyond the source leaves the attribute at its default; for a position,
				// the vertex is then refused below.
				if (!s || !s->has(i))
					return;
				if (semantic == "POSITION")
				{
					v.Pos = Axes.point(s->at(i, 0), s->at(i, 1), s->at(i, 2));
					havePosition = true;
					position = i;
				}
				else if (semantic == "NORMAL")
				{
					v.Normal = Axes.point(s->at(i, 0), s->at(i, 1), s->at(i, 2));
					haveNormals = true;
				}
				else if (semantic == "TEXCOORD")
					v.TCoords.set(s->at(i, 0), 1.f - s->at(i, 1));
				else if (semantic == "COLOR")
				{
					auto ch = [](f32 x) { return x > 0.f ? static_cast<u32>(std::min(x, 1.f) * 255.f + 0.5f) : 0u; };
					// Alpha is read only from sources with a stride of at least 4; colours of
					// three components are opaque.
					v.Color = video::SColor(s->Stride > 3 ? ch(s->at(i, 3)) : 255, ch(s->at(i, 0)), ch(s->at(i, 1)),
						ch(s->at(i, 2)));
				}
			};
			for (const SInput& in : inputs)
			{
				const u32 i = key[in.Offset];
				// The one VERTEX index serves all inputs of the vertices element, usually the
				// position and sometimes a normal.
				if (in.Semantic == "VERTEX")
					for (const SInput& vi : vertexInputs)
						apply(vi.Semantic, vi.Source, i);
				else
					apply(in.Semantic, in.Source, i);
			}
			// Checked before anything is stored, so a refused corner leaves neither a vertex nor
			// an entry in known.
			if (!havePosition || !VertexBudget)
				return false;
			--VertexBudget;
			// Done before the transform, where a single bad coordinate would spread to the other
			// two.
			Finite.fix(v.Pos);
			Finite.fix(v.Normal);
			Finite.fix(v.TCoords);
			place.transformVect(v.Pos);
			place.rotateVect(v.Normal);
			// Needed after the rotation because the placing matrix may contain scale.
			v.Normal.normalize();
			if (!buffer || buffer->Vertices_Standard.size() > BufferVertexLimit)
				return false;
			out = static_cast<u16>(buffer->Vertices_Standard.size());
			// The current buffer is the last one added to the mesh, hence size() - 1.
			origins.push_back(SVertexOrigin{Mesh->getMeshBuffers().size() - 1, out, position});
			buffer->Vertices_Standard.pushBack(v);
			known.emplace(std::move(key), out);
			return true;
		};
		for (const std::vector<u32>& poly : polys)
		{
			const u32 n = static_cast<u32>(poly.size() / stride);
			if (n < 3)
				continue;
			// A fan needs at most n new vertices; a full buffer is followed by a fresh one.
			if (!buffer || buffer->Vertices_Standard.size() + n > BufferVertexLimit)
			{
				// A polygon that would not fit even an empty buffer is left out.
				if (n > BufferVertexLimit)
					continue;
				buffer = Mesh->addMeshBuffer();
				buffer->Material = mat;
				made.push_back(buffer);
				// The remembered numbers belong to the previous buffer and would point at the
				// wrong vertices in the new one.
				known.clear();
			}
			u16 first, prev, cur;
			if (!corner(poly, 0, first) || !corner(poly, 1, prev))
				continue;
			// A quad with corners 0 1 2 3 gives the triangles 2 1 0 and 3 2 0. The reversal makes
			// up for the mirror, which turns the winding round.
			for (u32 c = 2; c < n; ++c)
			{
				// Ends this polygon only; the triangles already made from it are kept.
				if (!corner(poly, c, cur))
					break;
				buffer->Indices.pushBack(cur);
				buffer->Indices.pushBack(prev);
				buffer->Indices.pushBack(first);
				prev = cur;
			}
		}
		// Normals are computed only if no corner of the primitive brought one, and only for the
		// buffers made here.
		if (!haveNormals)
			if (IMeshManipulator* manipulator = SceneManager->getMeshManipulator())
				for (SSkinMeshBuffer* b : made)
					manipulator->recalculateNormals(b, true, false);
	}

	// Skins ----------------------------------------------------------------------------------

	s32 jointNamed(const std::string& name, bool byId) const
	{
		// IDREF arrays hold ids and name arrays usually sids, so that map is asked first. The
		// others are fallbacks for files that mix them up.
		for (const auto* map : {byId ? &ById : &BySid, &ByName, byId ? &BySid : &ById})
		{
			auto it = map->find(name);
			if (it != map->end())
				return static_cast<s32>(it->second);
		}
		return -1;
	}

	void weighSkin(const SPending& p, u32 firstBuffer, const std::vector<SVertexOrigin>& origins)
	{
		// Set before the early returns, so the rigid parts get their weights even when this skin
		// turns out to be incomplete.
		HasSkin = true;
		const SElement* joints = p.Skin->child("joints");
		const SElement* weights = p.Skin->child("vertex_weights");
		if (!joints || !weights)
			return;
		const SSource* names = 0;
		const SSource* inverse = 0;
		bool byId = false;
		joints->each("input", [&](const SElement& i) {
			if (i.attr("semantic") == "JOINT")
			{
				names = source(i.attr("source"));
				const SElement* s = Doc.find(i.attr("source"));
				byId = s && s->child("IDREF_array");
			}
			else if (i.attr("semantic") == "INV_BIND_MATRIX")
				inverse = source(i.attr("source"));
		});
		if (!names)
			return;
		// Leads from the skin's joint number to an index in Nodes, with -1 for joints the scene
		// does not have; their influences are passed over below.
		std::vector<s32> jointOf(names->Names.size(), -1);
		for (u32 j = 0; j < names->Names.size(); ++j)
		{
			jointOf[j] = jointNamed(names->Names[j], byId);
			if (jointOf[j] < 0)
			{
				logMeshFileFault(0, Format, ("skin names a joint the scene does not have: " + names->Names[j]).c_str(),
					LOG_WARNING);
				continue;
			}
			// The inverse bind matrix goes through the same mirror as the vertices and nodes, or
			// it would not fit them. With a stride of 16, has(j) means that all 16 numbers are
			// there.
			if (inverse && inverse->Stride == 16 && inverse->has(j))
				Nodes[jointOf[j]].Joint->GlobalInversedMatrix =
					Axes.matrix(rowMajor(&inverse->Values[inverse->Offset + j * 16]));
		}
		s64 jointOffset = -1, weightOffset = -1;
		const SSource* weightValues = 0;
		u32 stride = 0;
		weights->each("input", [&](const SElement& i) {
			const s64 off = std::atoll(i.attr("offset").c_str());
			if (off < 0 || off > 64)
				return;
			// Counts the numbers of one joint and weight pair, including inputs with other
			// semantics, so that the reading position stays in step.
			stride = std::max<u32>(stride, static_cast<u32>(off) + 1);
			if (i.attr("semantic") == "JOINT")
				jointOffset = off;
			else if (i.attr("semantic") == "WEIGHT")
			{
				weightOffset = off;
				weightValues = source(i.attr("source"));
			}
		});
		std::vector<u32> vcount, v;
		const SElement* vc = weights->child("vcount");
		const SElement* ve = weights->child("v");
		if (jointOffset < 0 || weightOffset < 0 || !vc || !ve || !indices(vc->Text, vcount))
			return;
		// Joint indices may be -1 (the bind shape itself); those pairs are passed over.
		std::vector<f32> raw = reals(ve->Text);
		// Indexed by the position number in the geometry, not by buffer vertex.
		std::vector<std::vector<std::pair<u32, f32>>> perVertex(vcount.size());
		size_t at = 0;
		for (u32 vtx = 0; vtx < vcount.size(); ++vtx)
		{
			// The reading position runs on from vertex to vertex: with a stride of 2, counts of 2
			// and 1 take 4 and then 2 numbers. Once the data is used up the loop leaves at once,
			// however large the count is.
			for (u32 k = 0; k < vcount[vtx]; ++k, at += stride)
			{
				if (at + stride > raw.size())
					break;
				const f32 jf = raw[at + jointOffset], wf = raw[at + weightOffset];
				// The ranges are tested on the floats before the casts below, and the negated form
				// also rejects values that are not numbers.
				if (!weightValues || !(jf >= 0.f) || !(jf < static_cast<f32>(jointOf.size())) || !(wf >= 0.f)
					|| !(wf < static_cast<f32>(weightValues->Count)))
					continue;
				const u32 j = static_cast<u32>(jf), w = static_cast<u32>(wf);
				if (jointOf[j] < 0 || !weightValues->has(w))
					continue;
				perVertex[vtx].emplace_back(static_cast<u32>(jointOf[j]), weightValues->at(w, 0));
			}
		}
		for (const SVertexOrigin& o : origins)
		{
			// Positions without an entry in the weight table stay unweighted.
			if (o.Buffer < firstBuffer || o.Position >= perVertex.size())
				continue;
			for (const auto& jw : perVertex[o.Position])
			{
				ISkinnedMesh::SWeight* w = Mesh->addWeight(Nodes[jw.first].Joint);
				w->buffer_id = static_cast<u16>(o.Buffer);
				w->vertex_id = o.Vertex;
				w->strength = std::isfinite(jw.second) ? jw.second : 0.f;
			}
		}
	}

	//! Rigid geometry follows its node: weight 1, stored where the joint's inverse expects it.
	void weighRigidInstances()
	{
		for (const SRigid& r : Rigid)
		{
			ISkinnedMesh::SJoint* joint = Nodes[r.Node].Joint;
			// An identity matrix is taken to mean that no skin has given this joint an inverse
			// bind matrix, and the vertices can stay as they are.
			if (!joint->GlobalInversedMatrix.isIdentity())
			{
				// The vertices were placed by the node's bind pose; move them into the space the
				// skin's inverse bind matrix maps from.
				core::matrix4 back = Nodes[r.Node].Global * joint->GlobalInversedMatrix;
				// Say the node rests at x = 5 and the inverse bind matrix moves by -3. The product
				// moves by 2, so a vertex placed at 5 goes back to 3, and the inverse then takes
				// it to 0, its place in the node's own space.
				core::matrix4 undo;
				if (!back.getInverse(undo))
					continue;
				for (u32 b = r.First; b < r.End; ++b)
					for (video::S3DVertex& v : Mesh->getMeshBuffers()[b]->Vertices_Standard)
					{
						undo.transformVect(v.Pos);
						undo.rotateVect(v.Normal);
						v.Normal.normalize();
					}
			}
			// Every rigid vertex gets a weight once the mesh is animated or skinned, including
			// those of nodes that have no keys.
			for (u32 b = r.First; b < r.End; ++b)
				for (u32 i = 0; i < Mesh->getMeshBuffers()[b]->Vertices_Standard.size(); ++i)
				{
					ISkinnedMesh::SWeight* w = Mesh->addWeight(joint);
					w->buffer_id = static_cast<u16>(b);
					w->vertex_id = i;
					w->strength = 1.f;
				}
		}
	}

	// Animations -----------------------------------------------------------------------------

	void readAnimations(const SElement* root)
	{
		const SElement* lib = root->child("library_animations");
		if (lib)
			readAnimation(*lib, 0);
	}

	void readAnimation(const SElement& a, u32 depth)
	{
		if (depth > MaxNodeDepth)
			return;
		// Animations can be nested; the inner ones are read first, then the channels at this
		// level.
		a.each("animation", [&](const SElement& child) { readAnimation(child, depth + 1); });
		a.each("channel", [&](const SElement& ch) {
			const SElement* sampler = Doc.find(ch.attr("source"));
			if (!sampler || sampler->Name != "sampler")
				return;
			// A target such as "arm/turn.ANGLE" is split into the node id "arm", the transform sid
			// "turn" and the value ANGLE, which is member 3.
			const std::string target = ch.attr("target");
			const size_t slash = target.find('/');
			if (slash == std::string::npos)
				return;
			auto node = ById.find(target.substr(0, slash));
			if (node == ById.end())
				return;
			std::string sid = target.substr(slash + 1);
			s32 member = -1;
			const size_t dot = sid.find('.'), paren = sid.find('(');
			std::string memberName;
			if (dot != std::string::npos)
			{
				memberName = sid.substr(dot + 1);
				sid = sid.substr(0, dot);
			}
			else if (paren != std::string::npos)
			{
				std::vector<u32> idx;
				std::string inner = sid.substr(paren + 1);
				// Brackets become spaces so that indices() can read the numbers: "(0)(3)" gives 0
				// and 3, and thus member 0 * 4 + 3 = 3.
				std::replace(inner.begin(), inner.end(), '(', ' ');
				std::replace(inner.begin(), inner.end(), ')', ' ');
				sid = sid.substr(0, paren);
				if (!indices(inner, idx) || idx.empty())
					return;
				// matrix(row)(column) names one element; a vector's (i) one component.
				member = idx.size() >= 2 ? static_cast<s32>(idx[0] * 4 + idx[1]) : static_cast<s32>(idx[0]);
			}
			SNode& n = Nodes[node->second];
			s32 transform = -1;
			// No early exit, so among transforms with the same sid the last one is taken.
			for (u32 t = 0; t < n.Stack.size(); ++t)
				if (n.Stack[t].Sid == sid)
					transform = static_cast<s32>(t);
			if (transform < 0)
				return;
			const std::string& kind = n.Stack[transform].Kind;
			if (!memberName.empty())
			{
				static const std::pair<const c8*, s32> names[] = {{"X", 0}, {"Y", 1}, {"Z", 2}, {"ANGLE", 3},
					{"S", 0}, {"T", 1}, {"P", 2}};
				for (const auto& nm : names)
					if (memberName == nm.first)
						member = nm.second;
				// A member name that is not in the table leaves -1 and drops the channel. ANGLE
				// makes sense only for rotate, the one kind read with a fourth value as its angle.
				if (member < 0 || (member == 3 && kind != "rotate"))
					return;
			}
			SChannel c;
			c.Transform = static_cast<u32>(transform);
			c.Member = member;
			sampler->each("input", [&](const SElement& i) {
				if (i.attr("semantic") == "INPUT")
				{
					const SSource* s = source(i.attr("source"));
					for (u32 k = 0; k < s->Count && k < MaxKeysPerJoint; ++k)
						c.Times.push_back(s->at(k, 0));
				}
				else if (i.attr("semantic") == "OUTPUT")
					c.Output = *source(i.attr("source"));
			});
			// Times without an output value are cut off: 5 times and 4 outputs leave 4 keys. A
			// sampler that lacks either input ends up with none and is not stored.
			c.Times.resize(std::min<size_t>(c.Times.size(), c.Output.Count));
			// One bad time drops the whole channel, since sorting and searching need times that
			// can be compared.
			for (f32 t : c.Times)
				if (!std::isfinite(t))
					return;
			if (!c.Times.empty())
				n.Channels.push_back(std::move(c));
		});
	}

	//! A channel's value(s) at a time, linear between keys and held at the ends.
	void sample(const SChannel& c, f32 time, std::vector<f32>& values) const
	{
		// A single member takes one value from the output; otherwise as many are replaced as both
		// the output and the transform have.
		const u32 width = c.Member >= 0 ? 1 : std::min<u32>(c.Output.Stride, static_cast<u32>(values.size()));
		// Finds the first key later than time, which needs the times in ascending order. With keys
		// at 0, 1 and 2, a time of 1.5 gives a = 1, b = 2 and f = 0.5. Before the first key and
		// after the last, a and b are the same key and its value is held.
		u32 k = static_cast<u32>(std::upper_bound(c.Times.begin(), c.Times.end(), time) - c.Times.begin());
		u32 a = k ? k - 1 : 0, b = std::min<u32>(k, static_cast<u32>(c.Times.size() - 1));
		f32 f = 0.f;
		// Keys with equal times would otherwise lead to a division by zero.
		if (a != b && c.Times[b] > c.Times[a])
			f = (time - c.Times[a]) / (c.Times[b] - c.Times[a]);
		for (u32 i = 0; i < width; ++i)
		{
			const f32 v = c.Output.at(a, i) + (c.Output.at(b, i) - c.Output.at(a, i)) * f;
			const u32 slot = c.Member >= 0 ? static_cast<u32>(c.Member) : i;
			// A member beyond the transform's values, or a result that is not finite, leaves the
			// old value in place.
			if (slot < values.size() && std::isfinite(v))
				values[slot] = v;
		}
	}

	// Samples all channels of a node at the union of their times and splits the resulting matrix
	// into position, rotation and scale. This is needed because a node may hold any sequence of
	// transforms, while a joint has just these three key lists.
	void bakeKeys()
	{
		for (SNode& n : Nodes)
		{
			if (n.Channels.empty())
				continue;
			std::vector<f32> times;
			for (const SChannel& c : n.Channels)
				times.insert(times.end(), c.Times.begin(), c.Times.end());
			std::sort(times.begin(), times.end());
			// Channels of one node often share their times; each distinct time becomes one key.
			times.erase(std::unique(times.begin(), times.end()), times.end());
			if (times.size() > MaxKeysPerJoint)
				times.resize(MaxKeysPerJoint);
			Animated = true;
			// A copy, so transforms without a channel keep their rest values while the others are
			// overwritten at each time.
			std::vector<STransform> stack = n.Stack;
			struct SKey
			{
				f32 Frame;
				core::vector3df Position, Scale;
				core::quaternion Rotation;
			};
			std::vector<SKey> keys;
			bool scaled = false;
			for (f32 t : times)
			{
				for (const SChannel& c : n.Channels)
				{
					std::vector<f32>& values = stack[c.Transform].Values;
					// Makes room for all 16 elements, so that channels driving single elements
					// have a slot to write to.
					if (stack[c.Transform].Kind == "matrix")
						values.resize(16, 0.f);
					sample(c, t, values);
				}
				const core::matrix4 m = Axes.matrix(stackMatrix(stack));
				// The lengths of the three matrix columns are the scales along the node's axes.
				const core::vector3df scale(core::vector3df(m[0], m[1], m[2]).getLength(),
					core::vector3df(m[4], m[5], m[6]).getLength(), core::vector3df(m[8], m[9], m[10]).getLength());
				core::matrix4 r;
				for (u32 col = 0; col < 3; ++col)
				{
					// A column of length 0 cannot be divided by its length; the loop puts in the
					// identity's column, so the quaternion still comes from finite numbers.
					const f32 s = (&scale.X)[col];
					for (u32 row = 0; row < 3; ++row)
						r[col * 4 + row] = s > 0.f ? m[col * 4 + row] / s : (row == col ? 1.f : 0.f);
				}
				core::quaternion q(r.getTransposed());
				q.normalize();
				// A time of 2 seconds becomes frame 50.
				keys.push_back(SKey{t * FramesPerSecond, m.getTranslation(), scale, q});
				scaled = scaled || !scale.equals(core::vector3df(1, 1, 1), 0.0001f);
			}
			for (const SKey& k : keys)
			{
				ISkinnedMesh::SPositionKey pk;
				pk.frame = k.Frame;
				pk.position = k.Position;
				appendKey(n.Joint->PositionKeys, pk);
				ISkinnedMesh::SRotationKey rk;
				rk.frame = k.Frame;
				rk.rotation = k.Rotation;
				appendKey(n.Joint->RotationKeys, rk);
				// Known only after all keys were sampled, hence the second loop: a joint gets
				// scale keys for all its times or for none.
				if (scaled)
				{
					ISkinnedMesh::SScaleKey sk;
					sk.frame = k.Frame;
					sk.scale = k.Scale;
					appendKey(n.Joint->ScaleKeys, sk);
				}
			}
		}
	}

	// The buffers First up to, but not including, End that were built for one rigid instance of a
	// node.
	struct SRigid
	{
		u32 Node;
		u32 First;
		u32 End;
	};

	ISceneManager* SceneManager;
	ISkinnedMesh* Mesh;
	io::path FileName;
	io::path Folder;
	const CDocument& Doc;
	SAxes Axes;
	SFiniteCoordinates Finite;
	std::vector<SNode> Nodes;
	// These hold indices, not pointers, because Nodes moves its entries as it grows.
	std::unordered_map<std::string, u32> ById, BySid, ByName;
	std::vector<SPending> Pending;
	std::vector<SRigid> Rigid;
	// Held by pointer so that the addresses given out by source() stay valid when the map grows.
	std::unordered_map<std::string, std::unique_ptr<SSource>> Sources;
	bool Animated = false;
	bool HasSkin = false;
	// Instancing can repeat a geometry many times over; the mesh stops growing here.
	u32 VertexBudget = 1u << 22;
};

//! The visual scene's node tree as scene nodes: a transformation node per node, with a light or
//! camera where the node instances one.
void addSceneInstances(ISceneManager* smgr, const CLoad& load)
{
	// The joint pointers in these nodes belong to the mesh, so the mesh must still be alive here.
	const std::vector<SNode>& nodes = load.nodes();
	std::unordered_map<const ISkinnedMesh::SJoint*, ISceneNode*> made;
	// The joints are asked for their children only, so the way up is rebuilt first.
	std::unordered_map<const ISkinnedMesh::SJoint*, const ISkinnedMesh::SJoint*> parentOf;
	for (const SNode& n : nodes)
		for (const ISkinnedMesh::SJoint* c : n.Joint->Children)
			parentOf.emplace(c, n.Joint);
	for (const SNode& n : nodes)
	{
		if (!n.Element)
			continue;
		auto p = parentOf.find(n.Joint);
		// Parents come first in the list, so the parent's scene node has been made by now. A null
		// parent is passed on for nodes at the top level.
		ISceneNode* parent = p == parentOf.end() ? 0 : made[p->second];
		IDummyTransformationSceneNode* node = smgr->addDummyTransformationSceneNode(parent);
		if (!node)
			continue;
		node->setName(n.Joint->Name);
		node->getRelativeTransformationMatrix() = n.Joint->LocalMatrix;
		made[n.Joint] = node;
		for (const SElement* c : n.Element->Children)
		{
			const SElement* target = load.document().find(c->attr("url"));
			if (c->Name == "instance_light" && target)
			{
				video::SColorf colour(1.f, 1.f, 1.f);
				const SElement* tc = target->child("technique_common");
				// The colour sits inside the element for the kind of light (point, spot and so
				// on), so the children are searched whatever their name. The last one with a
				// colour counts.
				for (const SElement* kind : tc ? tc->Children : std::vector<const SElement*>())
					if (const SElement* col = kind->child("color"))
					{
						std::vector<f32> v = reals(col->Text);
						// Missing components count as 1, as they do in colourOf.
						v.resize(3, 1.f);
						colour = video::SColorf(v[0], v[1], v[2]);
					}
				smgr->addLightSceneNode(node, core::vector3df(), colour);
			}
			else if (c->Name == "instance_camera" && target)
			{
				// A Collada camera looks down its negative z axis, which the mirror makes +z: the
				// camera follows its node's rotation.
				ICameraSceneNode* camera = smgr->addCameraSceneNode(node, core::vector3df(), core::vector3df(0, 0, 1), -1, false);
				if (camera)
					camera->bindTargetAndRotation(true);
			}
		}
	}
}

} // namespace

// Stores both pointers without grabbing them, so the scene manager and the file system have to
// outlive the loader.
CColladaMeshFileLoader::CColladaMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
	: SceneManager(smgr), FileSystem(fs)
{
}

bool CColladaMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "dae");
}

IAnimatedMesh* CColladaMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || !SceneManager || !FileSystem || isEmptyMeshFile(file, Format))
		return 0;
	io::IXMLReaderUTF8* reader = FileSystem->createXmlReaderUtf8ForFile(file);
	if (!reader)
		return 0;
	// Declared here so that it lives until the end of the function: load refers to it, also while
	// scene nodes are being made.
	CDocument doc;
	const bool read = doc.read(reader);
	// The document holds copies of all names and texts, so the reader is finished with on both
	// paths.
	reader->drop();
	if (!read)
	{
		logMeshFileFault(file, Format, "not a well-formed XML document or nested too deeply");
		return 0;
	}
	ISkinnedMesh* mesh = SceneManager->createSkinnedMesh();
	if (!mesh)
		return 0;
	CLoad load(SceneManager, mesh, file->getFileName(), doc);
	if (!load.run())
	{
		// Releases the partly filled mesh along with the joints added to it.
		mesh->drop();
		return 0;
	}
	// Comes after run, once all buffers, joints, keys and weights are in the mesh.
	mesh->finalize();
	if (SceneManager->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"))
		addSceneInstances(SceneManager, load);
	// The reference from createSkinnedMesh passes to the caller.
	return mesh;
}

} // end namespace scene
} // end namespace qel
