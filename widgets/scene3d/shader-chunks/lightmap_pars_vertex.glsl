#ifdef USE_LIGHTMAP
	varying vec2 vUv2;
#endif
