unit A;
interface
end.
