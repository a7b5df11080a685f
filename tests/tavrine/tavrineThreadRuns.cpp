// The two runs of the test program: rasterising on the calling thread, then on four workers,
// with every image checked against the first run's.
#include "tavrineTestSupport.h"

#include <gtest/gtest.h>
#include <map>

namespace qel
{
namespace video
{
namespace
{

struct SRuns
{
	u32 Run = 0;
	//! Images of the first run per test, in the order the test produced them.
	std::map<std::string, std::vector<std::vector<u32> > > Images;
	//! Images checked so far per test in this run.
	std::map<std::string, size_t> Checked;
};

SRuns& runs()
{
	static SRuns r;
	return r;
}

// Each repetition of the program starts with this: even iterations (0, 2, ...) record, odd ones
// compare.
class CThreadRuns : public testing::EmptyTestEventListener
{
public:
	void OnTestIterationStart(const testing::UnitTest&, int iteration) override
	{
		runs().Run = (u32)iteration;
		runs().Checked.clear();
	}
};

const bool Registered = (testing::UnitTest::GetInstance()->listeners().Append(new CThreadRuns), true);

} // end namespace

u32 tavrineTestThreads()
{
	return runs().Run % 2 == 0 ? 1 : 4;
}

void tavrineCheckImage(const u32* pixels, size_t count)
{
	const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
	if (!test)
		return;
	const std::string name = std::string(test->test_suite_name()) + "." + test->name();
	SRuns& r = runs();
	const size_t index = r.Checked[name]++;
	std::vector<std::vector<u32> >& images = r.Images[name];
	if (tavrineTestThreads() == 1)
	{
		if (images.size() <= index)
			images.resize(index + 1);
		images[index].assign(pixels, pixels + count);
		return;
	}
	ASSERT_LT(index, images.size()) << "image " << index << " has no single-threaded counterpart";
	const std::vector<u32>& single = images[index];
	ASSERT_EQ(single.size(), count) << "image " << index;
	size_t differ = 0, first = count;
	for (size_t i = 0; i < count; ++i)
		if (single[i] != pixels[i])
		{
			first = differ++ ? first : i;
		}
	EXPECT_EQ(differ, 0u) << "image " << index << ": " << differ << " pixels differ between 1 and 4 threads, the first at "
						  << first;
}

} // end namespace video
} // end namespace qel
