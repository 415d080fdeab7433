vec3 normal = normalize( vNormal );
vec3 viewPosition = normalize( vViewPosition );
#ifdef DOUBLE_SIDED
	normal = normal * ( -1.0 + 2.0 * float( gl_FrontFacing ) );
#endif
#ifdef USE_NORMALMAP
	normal = perturbNormal2Arb( -vViewPosition, normal );
#elif defined( USE_BUMPMAP )
	normal = perturbNormalArb( -vViewPosition, normal, dHdxy_fwd() );
#endif
vec3 totalDiffuse = vec3( 0.0 );
vec3 totalSpecular = vec3( 0.0 );
float specularNormalization = ( shininess + 2.0 ) / 8.0;
#if MAX_POINT_LIGHTS > 0
for ( int i = 0; i < MAX_POINT_LIGHTS; i ++ ) {
	vec4 lPosition = viewMatrix * vec4( pointLightPosition[ i ], 1.0 );
	vec3 lVector = lPosition.xyz + vViewPosition.xyz;
	float lDistance = 1.0;
	if ( pointLightDistance[ i ] > 0.0 )
		lDistance = 1.0 - min( ( length( lVector ) / pointLightDistance[ i ] ), 1.0 );
	lVector = normalize( lVector );
	float dotProduct = dot( normal, lVector );
	#ifdef WRAP_AROUND
		vec3 diffuseWeight = mix( vec3( max( dotProduct, 0.0 ) ), vec3( max( 0.5 * dotProduct + 0.5, 0.0 ) ), wrapRGB );
	#else
		float diffuseWeight = max( dotProduct, 0.0 );
	#endif
	totalDiffuse += diffuse * pointLightColor[ i ] * diffuseWeight * lDistance;
	vec3 halfVector = normalize( lVector + viewPosition );
	float dotNormalHalf = max( dot( normal, halfVector ), 0.0 );
	float specularWeight = specularStrength * max( pow( dotNormalHalf, shininess ), 0.0 );
	vec3 schlick = specular + vec3( 1.0 - specular ) * pow( max( 1.0 - dot( lVector, halfVector ), 0.0 ), 5.0 );
	totalSpecular += schlick * pointLightColor[ i ] * specularWeight * diffuseWeight * specularNormalization * lDistance;
}
#endif
#if MAX_SPOT_LIGHTS > 0
for ( int i = 0; i < MAX_SPOT_LIGHTS; i ++ ) {
	vec4 lPosition = viewMatrix * vec4( spotLightPosition[ i ], 1.0 );
	vec3 lVector = lPosition.xyz + vViewPosition.xyz;
	float spotEffect = dot( spotLightDirection[ i ], normalize( spotLightPosition[ i ] - vWorldPosition ) );
	if ( spotEffect > spotLightAngleCos[ i ] ) {
		spotEffect = max( pow( max( spotEffect, 0.0 ), spotLightExponent[ i ] ), 0.0 );
		float lDistance = 1.0;
		if ( spotLightDistance[ i ] > 0.0 )
			lDistance = 1.0 - min( ( length( lVector ) / spotLightDistance[ i ] ), 1.0 );
		lVector = normalize( lVector );
	float dotProduct = dot( normal, lVector );
	#ifdef WRAP_AROUND
		vec3 diffuseWeight = mix( vec3( max( dotProduct, 0.0 ) ), vec3( max( 0.5 * dotProduct + 0.5, 0.0 ) ), wrapRGB );
	#else
		float diffuseWeight = max( dotProduct, 0.0 );
	#endif
	totalDiffuse += diffuse * spotLightColor[ i ] * diffuseWeight * lDistance * spotEffect;
	vec3 halfVector = normalize( lVector + viewPosition );
	float dotNormalHalf = max( dot( normal, halfVector ), 0.0 );
	float specularWeight = specularStrength * max( pow( dotNormalHalf, shininess ), 0.0 );
	vec3 schlick = specular + vec3( 1.0 - specular ) * pow( max( 1.0 - dot( lVector, halfVector ), 0.0 ), 5.0 );
	totalSpecular += schlick * spotLightColor[ i ] * specularWeight * diffuseWeight * specularNormalization * lDistance * spotEffect;
	}
}
#endif
#if MAX_DIR_LIGHTS > 0
for ( int i = 0; i < MAX_DIR_LIGHTS; i ++ ) {
	vec4 lDirection = viewMatrix * vec4( directionalLightDirection[ i ], 0.0 );
	vec3 lVector = normalize( lDirection.xyz );
	float dotProduct = dot( normal, lVector );
	#ifdef WRAP_AROUND
		vec3 diffuseWeight = mix( vec3( max( dotProduct, 0.0 ) ), vec3( max( 0.5 * dotProduct + 0.5, 0.0 ) ), wrapRGB );
	#else
		float diffuseWeight = max( dotProduct, 0.0 );
	#endif
	totalDiffuse += diffuse * directionalLightColor[ i ] * diffuseWeight;
	vec3 halfVector = normalize( lVector + viewPosition );
	float dotNormalHalf = max( dot( normal, halfVector ), 0.0 );
	float specularWeight = specularStrength * max( pow( dotNormalHalf, shininess ), 0.0 );
	vec3 schlick = specular + vec3( 1.0 - specular ) * pow( max( 1.0 - dot( lVector, halfVector ), 0.0 ), 5.0 );
	totalSpecular += schlick * directionalLightColor[ i ] * specularWeight * diffuseWeight * specularNormalization;
}
#endif
#if MAX_HEMI_LIGHTS > 0
for ( int i = 0; i < MAX_HEMI_LIGHTS; i ++ ) {
	vec4 lDirection = viewMatrix * vec4( hemisphereLightDirection[ i ], 0.0 );
	vec3 lVector = normalize( lDirection.xyz );
	float dotProduct = dot( normal, lVector );
	float hemiDiffuseWeight = 0.5 * dotProduct + 0.5;
	totalDiffuse += diffuse * mix( hemisphereLightGroundColor[ i ], hemisphereLightSkyColor[ i ], hemiDiffuseWeight );
}
#endif
#ifdef METAL
	gl_FragColor.xyz = gl_FragColor.xyz * ( emissive + totalDiffuse + ambientLightColor * ambient + totalSpecular );
#else
	gl_FragColor.xyz = gl_FragColor.xyz * ( emissive + totalDiffuse + ambientLightColor * ambient ) + totalSpecular;
#endif
