broken
{
{
{
}}}}}
{ map "unterminated
// comment } {
unknown keyword here
