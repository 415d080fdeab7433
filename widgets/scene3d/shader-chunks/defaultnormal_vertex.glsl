vec3 objectNormal;
#ifdef USE_SKINNING
	objectNormal = skinnedNormal.xyz;
#elif defined( USE_MORPHNORMALS )
	objectNormal = morphedNormal;
#else
	objectNormal = normal;
#endif
#ifdef FLIP_SIDED
	objectNormal = -objectNormal;
#endif
vec3 transformedNormal = normalMatrix * objectNormal;
