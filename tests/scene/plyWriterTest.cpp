// PLY writer: the exact header and lines, vertex numbering across buffers, 32-bit index
// buffers, and geometry that survives writing and reading back unchanged.
#include "scene/CDynamicMeshBuffer.h"
#include "scene/IGeometryCreator.h"
#include "scene/formats/CPLYMeshFileLoader.h"
#include "scene/formats/CPLYMeshWriter.h"
#include "stlPlyTestSupport.h"

using namespace qel;

namespace
{

class PlyWriterTest : public test::MeshFormatTest
{
protected:
	void SetUp() override
	{
		MeshFormatTest::SetUp();
		Writer = new scene::CPLYMeshWriter();
	}

	void TearDown() override
	{
		Writer->drop();
		MeshFormatTest::TearDown();
	}

	scene::CPLYMeshWriter* Writer = 0;
};

// Contains the fixed counts of 6 vertices and 2 faces, so it fits the mesh of
// TwoBuffersNumberedOnAndWoundBack and must change with it.
const char* const Header = "ply\nformat ascii 1.0\ncomment Qelvanta Engine 1.8.6\nelement vertex 6\n"
						   "property float x\nproperty float y\nproperty float z\nproperty float nx\n"
						   "property float ny\nproperty float nz\nelement face 2\n"
						   "property list uchar int vertex_indices\nend_header\n";

} // namespace

TEST_F(PlyWriterTest, TypeAndNullArguments)
{
	expectTypeAndNullArguments(Writer, 0x00796C70u);
}

TEST_F(PlyWriterTest, TwoBuffersNumberedOnAndWoundBack)
{
	scene::SMesh mesh;
	scene::SMeshBuffer* first = test::makeBuffer({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 1, 2});
	first->Vertices[0].Normal.set(0.f, 1.f, 0.f);
	mesh.addMeshBuffer(first);
	// The mesh holds its own reference, so the local one can go right away.
	first->drop();
	// Uses 32-bit indices, so a writer that read them as 16-bit values would fail here.
	scene::CDynamicMeshBuffer* second = new scene::CDynamicMeshBuffer(video::EVT_STANDARD, video::IndexType32);
	for (f32 x : {0.5f, -1.f, 0.25f})
		second->getVertexBuffer().push_back(video::S3DVertex(x, 0, 0, 0, 0, 1, video::SColor(0xFFFFFFFF), 0, 0));
	for (u32 i : {0u, 1u, 2u})
		second->getIndexBuffer().push_back(i);
	mesh.addMeshBuffer(second);
	second->drop();

	test::RecordingLogger log;
	// Y and Z change places: position (1, 2, 3) is written as 1 3 2 and normal (0, 0, 1) as 0 1 0.
	// The winding turns from 0 1 2 to 0 2 1. The second buffer's indices are raised by the 3
	// vertices before it, so its 0 1 2 becomes 3 5 4.
	EXPECT_EQ(write(Writer, &mesh), std::string(Header)
		+ "1.000000 3.000000 2.000000 0.000000 0.000000 1.000000\n"
		  "4.000000 6.000000 5.000000 0.000000 0.000000 0.000000\n"
		  "7.000000 9.000000 8.000000 0.000000 0.000000 0.000000\n"
		  "0.500000 0.000000 0.000000 0.000000 1.000000 0.000000\n"
		  "-1.000000 0.000000 0.000000 0.000000 1.000000 0.000000\n"
		  "0.250000 0.000000 0.000000 0.000000 1.000000 0.000000\n"
		  "3 0 2 1\n"
		  "3 3 5 4\n");
	EXPECT_TRUE(log.has("Writing mesh: out", LOG_INFORMATION));
}

// Writer and loader both exchange Y and Z and reverse the winding, so the two steps cancel and
// even the order of the indices must return.
TEST_F(PlyWriterTest, ReadBackGivesTheSameGeometry)
{
	scene::IMesh* sphere = SceneManager->getGeometryCreator()->createSphereMesh(3.f, 12, 8);
	scene::CPLYMeshFileLoader* loader = new scene::CPLYMeshFileLoader(SceneManager);
	ASSERT_TRUE(load(loader, write(Writer, sphere), "back.ply"));
	const scene::IMeshBuffer* in = sphere->getMeshBuffer(0);
	const scene::IMeshBuffer* out = buffer(0);
	// The loops below index both buffers by the counts of in, so a mismatch has to stop the test
	// here.
	ASSERT_EQ(out->getVertexCount(), in->getVertexCount());
	ASSERT_EQ(out->getIndexCount(), in->getIndexCount());
	for (u32 i = 0; i < in->getVertexCount(); ++i)
	{
		// Six written decimals round by at most 0.0000005, which leaves room within 1e-6 for the
		// conversion to f32.
		test::expectVec(out->getPosition(i), in->getPosition(i), 1e-6f);
		test::expectVec(out->getNormal(i), in->getNormal(i), 1e-6f);
	}
	for (u32 i = 0; i < in->getIndexCount(); ++i)
		EXPECT_EQ(test::indexAt(out, i), test::indexAt(in, i)) << i;
	test::expectVec(Mesh->getBoundingBox().MaxEdge, sphere->getBoundingBox().MaxEdge, 1e-6f);
	loader->drop();
	sphere->drop();
}
