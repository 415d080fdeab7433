/* The S3 client registers its type and error domain.  */
#include <xeoptra/aws-s3-client.h>

int
main (void)
{
  return aws_s3_client_get_type () != 0 && aws_s3_client_error_quark () != 0 ? 0 : 1;
}
