#ifdef USE_LIGHTMAP
	varying vec2 vUv2;
	uniform sampler2D lightMap;
#endif
