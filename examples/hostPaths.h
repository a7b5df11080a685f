/* Path records for the example hosts. A record built by getpath is never destroyed (its text
   stays with the engine), so each lives in a slot of its own in static storage, where it stays
   reachable for the whole run. */
#ifndef QEL_EXAMPLES_HOST_PATHS_H_INCLUDED
#define QEL_EXAMPLES_HOST_PATHS_H_INCLUDED

#include "qelvanta-c.h"

#include <stdio.h>
#include <stdlib.h>

static union
{
	void* align;
	unsigned char bytes[64];
} hostPathSlots[8];
static unsigned hostPathsUsed = 0;

/* A path record holding text; the program ends when the slots run out. */
static const QelPath* hostPath(const char* text)
{
	if (hostPathsUsed == sizeof(hostPathSlots) / sizeof(hostPathSlots[0]) || sizeofpath() > sizeof(hostPathSlots[0]))
	{
		fprintf(stderr, "out of path slots\n");
		exit(1);
	}
	return getpath(&hostPathSlots[hostPathsUsed++], text);
}

#endif
