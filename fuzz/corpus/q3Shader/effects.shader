models/flame1
{
	sort additive
	deformvertexes autosprite
	{
		animmap 8 $redimage $blueimage $whiteimage
		alphagen const 0.5
		blendfunc blend
	}
}
sprite2 {
	deformvertexes autosprite2
	deformvertexes move 0 0 3 triangle 0 1 0.25 1
	deformvertexes bulge 4 3 2
	deformvertexes normal 0.5 2
	{
		clampmap $checkerimage
		rgbgen const ( 1 0.2 0 )
		tcgen environment
		tcmod stretch noise 1 0.5 0 2
		tcmod transform 1 0 0 1 0.5 0.5
		tcmod turb sawtooth 0 1 0 3
	}
}
